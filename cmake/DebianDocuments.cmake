# What Debian asks of every package beside its own files: the copyright file and the changelog,
# gzipped to the most as dpkg tools expect, in /usr/share/doc/PACKAGE. The texts are in
# packaging/; each package made calls install_debian_documents with its name and install component.
include(GNUInstallDirs)
find_program(GZIP gzip REQUIRED)
set(TALTOMERIX_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${TALTOMERIX_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${TALTOMERIX_CHANGELOG}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(debian_changelog ALL DEPENDS ${TALTOMERIX_CHANGELOG})

function(install_debian_documents package component)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${TALTOMERIX_CHANGELOG}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()
