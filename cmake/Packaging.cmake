# Debian packages of the installed files: cpack -G DEB in the build folder makes taltomerix3 (the
# program and its data: the install component "program") and, with the Python module,
# python3-taltomerix (the component "python").
set(CPACK_PACKAGE_NAME taltomerix3)
set(CPACK_PACKAGE_VENDOR "The Taltomerix 3 developers")
set(CPACK_PACKAGE_CONTACT "The Taltomerix 3 developers <taltomerix3@taltomerix.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries each package's files link (Qt, the C++ run-time) become its dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The debugging symbols stay in the build; the packages hold the bare program and module.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(cmake/DebianDocuments.cmake)

# Each package's description is its summary line, then the long description. Debian shows it in
# 80 columns: its lines stay within 76 characters.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME taltomerix3)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION
    "Simulate and watch a small ensemble of taons\n\
Taltomerix 3 simulates up to 48 point particles under five pairwise laws\n\
with exact 80-bit extended arithmetic, shows them in a rotatable 3D picture\n\
beside a listing, and runs them headless from the command line. Examples\n\
with commentaries and a user guide are included.")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION science)
# The window also needs Qt's display plugins, which no linked library names.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The file manager learns the taon file type and the menu its entry through these packages'
# triggers.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
install_debian_documents(taltomerix3 program)

if(TALTOMERIX_PYTHON)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-taltomerix)
  # Made from the same sources as the program, whose changelog it carries.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SOURCE taltomerix3)
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
      "Python module of the exact taon simulation core\n\
The module taltomerix runs the simulation of Taltomerix 3 from Python: it\n\
loads and saves taon files, reads and sets every value of the 48 slots as\n\
NumPy longdouble arrays bit for bit, and performs the steps of the command\n\
line's runs without holding the interpreter's lock. Simulations pickle, so\n\
process pools and Dask can run sweeps of them.")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The module is built for one version of Python 3, whose name its file carries.
  math(EXPR next_python_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), \
python3 (<< ${Python3_VERSION_MAJOR}.${next_python_minor}), python3-numpy")
  install_debian_documents(python3-taltomerix python)
endif()
include(CPack)
