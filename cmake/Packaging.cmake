# Two layouts of the same programs and files:
#  - `cmake --install`: the system layout, bin/ and share/, for the command
#    line, which takes its folder from --dir;
#  - `cpack`: the portable layout, one folder holding the programs, README,
#    LICENSE and examples/. The window writes its outputs into the folder of
#    its program, so unpacked where the user can write, that folder is the
#    program folder. These rules are the component "portable", which
#    `cmake --install` leaves out unless asked for it.
set(mobconv_programs mobconv-cli)
if(TARGET mobconv)
  list(PREPEND mobconv_programs mobconv)
endif()
set(mobconv_docs README.md LICENSE CHANGELOG.md)
list(TRANSFORM mobconv_docs PREPEND "${PROJECT_SOURCE_DIR}/")

install(TARGETS ${mobconv_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${mobconv_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/" DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

install(TARGETS ${mobconv_programs} RUNTIME DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES ${mobconv_docs} DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/" DESTINATION examples
        COMPONENT portable EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME mobconv)
set(CPACK_PACKAGE_VENDOR "the mobconv authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Localises a game server's monster database from English to Japanese (code page 932)")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
# mobconv-VERSION-Linux, mobconv-VERSION-Windows: the archive and its one folder.
set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME})
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};mobconv;portable;/")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/" "/build-" "/scratch/" "/dist/")
include(CPack)
