# A Debian package of the installed files: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME taltomerix3)
set(CPACK_PACKAGE_VENDOR "The Taltomerix 3 developers")
set(CPACK_PACKAGE_CONTACT "The Taltomerix 3 developers <taltomerix3@taltomerix.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Simulate and watch a small ensemble of taons")
# Debian shows the description in 80 columns: its lines stay within 76 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Taltomerix 3 simulates up to 48 point particles under five pairwise laws\n\
with exact 80-bit extended arithmetic, shows them in a rotatable 3D picture\n\
beside a listing, and runs them headless from the command line. Examples\n\
with commentaries and a user guide are included.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the program links (Qt, the C++ run-time) become the package's dependencies; the
# window also needs Qt's display plugins, which no linked library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The debugging symbols stay in the build; the package holds the bare program.
set(CPACK_STRIP_FILES ON)
# The file manager learns the taon file type and the menu its entry through these packages'
# triggers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(cmake/DebianDocuments.cmake)
install_debian_documents(taltomerix3)
include(CPack)
