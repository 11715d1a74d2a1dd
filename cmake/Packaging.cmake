# Two layouts of the same programs and files:
#  - `cmake --install` and the Debian packages: the system layout, bin/ and
#    share/ (cmake/SystemLayout.cmake on Linux), where the command line takes
#    its folder from --dir and the window works in the user's own folder;
#  - `cpack`: the portable layout, one folder holding the programs, README,
#    LICENSE and examples/. The window writes its outputs into the folder of
#    its program, so unpacked where the user can write, that folder is the
#    program folder. These rules are the component "portable", which
#    `cmake --install` leaves out unless asked for it.
set(mobconv_programs mobconv-cli)
if(TARGET mobconv)
  list(PREPEND mobconv_programs mobconv)
endif()
set(mobconv_docs README.md README.ja.md LICENSE CHANGELOG.md)
list(TRANSFORM mobconv_docs PREPEND "${PROJECT_SOURCE_DIR}/")
# The windows' pictures, where the readmes' links find them.
set(mobconv_pictures docs/window.png docs/window-windows.png)
list(TRANSFORM mobconv_pictures PREPEND "${PROJECT_SOURCE_DIR}/")

# The Windows zip is shipped as Japanese freeware is: a plain-text README.txt
# written for Notepad (docs/windows/README.txt.in, with this version filled
# in) and LICENSE.txt, both with CR LF, and no Markdown, which Notepad would
# show with its marks. The English readme and the CHANGELOG stay in the
# source and the Linux archive.
if(WIN32)
  set(mobconv_notepad_readme ${PROJECT_BINARY_DIR}/README.txt)
  set(mobconv_notepad_license ${PROJECT_BINARY_DIR}/LICENSE.txt)
  configure_file(docs/windows/README.txt.in ${PROJECT_BINARY_DIR}/generated/README.txt @ONLY)
  add_custom_command(
    OUTPUT ${mobconv_notepad_readme} ${mobconv_notepad_license}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_BINARY_DIR}/generated/README.txt
            -DTARGET=${mobconv_notepad_readme} -P ${PROJECT_SOURCE_DIR}/cmake/NotepadText.cmake
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/LICENSE
            -DTARGET=${mobconv_notepad_license} -DPLAIN_ASCII=ON
            -P ${PROJECT_SOURCE_DIR}/cmake/NotepadText.cmake
    DEPENDS ${PROJECT_BINARY_DIR}/generated/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
            ${PROJECT_SOURCE_DIR}/cmake/NotepadText.cmake
    COMMENT "Making README.txt and LICENSE.txt for Notepad"
    VERBATIM)
  add_custom_target(notepad_readme ALL DEPENDS ${mobconv_notepad_readme} ${mobconv_notepad_license})
  set(mobconv_portable_docs ${mobconv_notepad_readme} ${mobconv_notepad_license})
  set(mobconv_portable_pictures)
else()
  set(mobconv_portable_docs ${mobconv_docs})
  set(mobconv_portable_pictures ${mobconv_pictures})
endif()

if(WIN32)
  install(TARGETS ${mobconv_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${mobconv_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${mobconv_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/" DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/SystemLayout.cmake)
endif()

install(TARGETS ${mobconv_programs} RUNTIME DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES ${mobconv_portable_docs} DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
if(mobconv_portable_pictures)
  install(FILES ${mobconv_portable_pictures} DESTINATION docs COMPONENT portable EXCLUDE_FROM_ALL)
endif()
# The zip's README.txt tells what the sample data is; the Markdown notes
# beside it stay in the Linux archive.
if(WIN32)
  set(mobconv_portable_examples_filter PATTERN "*.md" EXCLUDE)
endif()
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/" DESTINATION examples
        COMPONENT portable EXCLUDE_FROM_ALL ${mobconv_portable_examples_filter})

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
# The Debian packages take the system layout under /usr rather than the
# portable folder (cmake/PackagingPerGenerator.cmake chooses at cpack time),
# one package per component; their dependencies come from the libraries
# that their programs link.
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/PackagingPerGenerator.cmake")
set(CPACK_MOBCONV_SYSTEM_PROJECTS "${PROJECT_BINARY_DIR};mobconv;ALL;/")
set(CPACK_MOBCONV_SYSTEM_COMPONENTS cli)
if(TARGET mobconv)
  list(APPEND CPACK_MOBCONV_SYSTEM_COMPONENTS window)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${mobconv_maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME mobconv-cli)
string(CONCAT CPACK_DEBIAN_CLI_DESCRIPTION
       "localise a game server's monster database to Japanese\n"
       "The command line of mobconv, for scripts and servers without a display.\n"
       "It runs three jobs on a game server's comma-record files in code page\n"
       "932 (Shift-JIS): a name list of Japanese monster names, the English stat\n"
       "database converted with it, and a survey of the database folder for\n"
       "names that the stat database does not define. Every output is written\n"
       "byte for byte. The package holds sample data and the manual pages in\n"
       "English and Japanese.")
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME mobconv)
string(CONCAT CPACK_DEBIAN_WINDOW_DESCRIPTION
       "window that localises a game server's monster database to Japanese\n"
       "The Qt window of mobconv: the three jobs of mobconv-cli (a name list of\n"
       "Japanese monster names, the English stat database converted with it,\n"
       "and a survey of the database folder) on code page 932 (Shift-JIS)\n"
       "files, each in its group with its path fields and file dialogs. The\n"
       "outputs go into the user's own folder, ~/.local/share/mobconv.\n"
       "It has a menu entry in Japanese and English.")
# What no library link names: Qt's platform plugins, which the window loads
# at run time, and a Japanese font for its texts.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS fonts-ipafont-gothic)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SUGGESTS mobconv-cli)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/" "/build-" "/scratch/" "/dist/")
include(CPack)
