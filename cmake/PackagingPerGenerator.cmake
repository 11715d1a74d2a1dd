# Read by cpack for each generator: the Debian packages install the system
# layout (every component but the portable one) under /usr, without the
# archives' top folder, one package per component (mobconv-cli and mobconv),
# each with the synopsis of its own description.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_MOBCONV_SYSTEM_PROJECTS}")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL ${CPACK_MOBCONV_SYSTEM_COMPONENTS})
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
