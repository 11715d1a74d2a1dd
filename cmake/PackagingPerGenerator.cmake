# Read by cpack for each generator: the Debian package installs the system
# layout (every component but the portable one) under /usr, without the
# archives' top folder.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_MOBCONV_SYSTEM_PROJECTS}")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
