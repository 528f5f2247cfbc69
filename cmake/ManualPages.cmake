# The manual pages, written at build time by help2man from the built program's own --help texts
# (docs/man/write_manual_pages.sh), so that they say what the program does; installed gzipped.
include(GNUInstallDirs)
# Missing help2man stops the configuration with its name rather than the build half-way.
find_program(HELP2MAN help2man REQUIRED)
set(TALTOMERIX_MANUAL_PAGES_DIR ${PROJECT_BINARY_DIR}/man)
add_custom_command(OUTPUT ${TALTOMERIX_MANUAL_PAGES_DIR}/pages.stamp
  COMMAND bash ${PROJECT_SOURCE_DIR}/docs/man/write_manual_pages.sh $<TARGET_FILE:taltomerix3>
          $<TARGET_FILE:list_subcommands> ${PROJECT_VERSION} ${TALTOMERIX_MANUAL_PAGES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${TALTOMERIX_MANUAL_PAGES_DIR}/pages.stamp
  DEPENDS taltomerix3 list_subcommands ${PROJECT_SOURCE_DIR}/docs/man/write_manual_pages.sh
          ${PROJECT_SOURCE_DIR}/docs/man/taltomerix3.h2m
  COMMENT "Writing the manual pages")
add_custom_target(manual_pages ALL DEPENDS ${TALTOMERIX_MANUAL_PAGES_DIR}/pages.stamp)
install(DIRECTORY ${TALTOMERIX_MANUAL_PAGES_DIR}/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        FILES_MATCHING PATTERN "*.1.gz")
