# The Debian package of an install: `cpack -G DEB` in a build tree. Its
# dependencies are the Debian packages of the libraries that the installed
# programs and libce link, found by dpkg-shlibdeps, and the tools the SDK's
# resource function runs and the fonts that libce draws with.
set(CPACK_PACKAGE_NAME vantoro)
set(CPACK_PACKAGE_VENDOR Kelvastra)
set(CPACK_PACKAGE_CONTACT "Vantoro developers <vantoro@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vantoro on an emulated Windows CE pocket device, with its plugin SDK")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Modules of the device image are loaded by libce, which the package itself
# holds: dpkg-shlibdeps needs to know where to find it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/platform)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "binutils-mingw-w64-x86-64, fonts-dejavu-core, fonts-dejavu-extra, fonts-liberation")
include(CPack)
