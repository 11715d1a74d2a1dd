# The system layout on Linux, as `cmake --install` and the two Debian
# packages install it under the prefix, in two components:
#  - "cli", the package mobconv-cli: the command line, its manual pages in
#    English and Japanese, the readmes and the examples;
#  - "window", the package mobconv: the window, its menu entry, its icon in
#    the freedesktop sizes, its manual pages and the readmes.
# Each package's doc folder holds the machine-readable copyright and the
# changelog made from CHANGELOG.md. Manual pages and the changelog are
# compressed when building (gzip -9n: no name or time in them), by the
# target system_layout, which both programs depend on.
set(mobconv_maintainer "the mobconv authors <mobconv@example.org>")
set(mobconv_layout_files)

# Compresses the file $source into $target, keeping the original.
function(mobconv_gzip source target)
  add_custom_command(
    OUTPUT ${target}
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2.part\" && mv \"$2.part\" \"$2\"" gzip ${source} ${target}
    DEPENDS ${source}
    VERBATIM)
  set(mobconv_layout_files ${mobconv_layout_files} ${target} PARENT_SCOPE)
endfunction()

# The manual pages, English and Japanese, written by hand in docs/man/; only
# the version and the installed sample data's folder are filled in, when
# configuring.
set(MOBCONV_PACKAGED_DOCDIR /usr/${MOBCONV_CLI_DOCDIR})
set(mobconv_man_pages mobconv-cli)
if(TARGET mobconv)
  list(APPEND mobconv_man_pages mobconv)
endif()
foreach(page IN LISTS mobconv_man_pages)
  if(page STREQUAL "mobconv")
    set(component window)
  else()
    set(component cli)
  endif()
  foreach(language_folder IN ITEMS . ja)
    cmake_path(SET man_page NORMALIZE "${PROJECT_BINARY_DIR}/man/${language_folder}/${page}.1")
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${language_folder}/${page}.1.in ${man_page} @ONLY)
    mobconv_gzip(${man_page} ${man_page}.gz)
    cmake_path(SET man_folder NORMALIZE "${CMAKE_INSTALL_MANDIR}/${language_folder}/man1")
    install(FILES ${man_page}.gz DESTINATION ${man_folder} COMPONENT ${component})
  endforeach()
endforeach()

# The copyright in the machine-readable form, from LICENSE: its first lines
# name the licence and the holders, the rest is the licence's text.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(MOBCONV_COPYRIGHT)
set(MOBCONV_LICENSE_TEXT)
foreach(line IN LISTS license_lines)
  if(NOT MOBCONV_COPYRIGHT)
    if(line MATCHES "^Copyright \\(c\\) (.*)$")
      set(MOBCONV_COPYRIGHT "${CMAKE_MATCH_1}")
    endif()
  elseif(line STREQUAL "")
    string(APPEND MOBCONV_LICENSE_TEXT " .\n")
  else()
    string(APPEND MOBCONV_LICENSE_TEXT " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" MOBCONV_LICENSE_TEXT "${MOBCONV_LICENSE_TEXT}")
string(REGEX REPLACE "\n$" "" MOBCONV_LICENSE_TEXT "${MOBCONV_LICENSE_TEXT}")
set(MOBCONV_MAINTAINER "${mobconv_maintainer}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright
               @ONLY)

# The changelog in Debian's form, from CHANGELOG.md.
set(debian_changelog ${PROJECT_BINARY_DIR}/debian/changelog.gz)
add_custom_command(
  OUTPUT ${debian_changelog}
  COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/debian/debian-changelog.sh ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          ${PROJECT_NAME} ${PROJECT_VERSION} ${mobconv_maintainer} ${debian_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/debian/debian-changelog.sh
  VERBATIM)
list(APPEND mobconv_layout_files ${debian_changelog})

add_custom_target(system_layout ALL DEPENDS ${mobconv_layout_files})
foreach(program IN ITEMS mobconv mobconv-cli)
  if(TARGET ${program})
    add_dependencies(${program} system_layout)
  endif()
endforeach()

# Each package's programs and doc folder.
set(mobconv_readmes ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/README.ja.md)
install(TARGETS mobconv-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
set(cli_doc ${MOBCONV_CLI_DOCDIR})
install(FILES ${mobconv_readmes} ${PROJECT_BINARY_DIR}/debian/copyright ${debian_changelog}
        DESTINATION ${cli_doc} COMPONENT cli)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${cli_doc}/examples COMPONENT cli)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/mobconv-cli.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME mobconv-cli COMPONENT cli)

if(TARGET mobconv)
  install(TARGETS mobconv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT window)
  set(window_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/mobconv)
  # The readmes' picture of the Linux window, where their link finds it.
  install(FILES ${mobconv_readmes} ${PROJECT_BINARY_DIR}/debian/copyright ${debian_changelog}
          DESTINATION ${window_doc} COMPONENT window)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/window.png DESTINATION ${window_doc}/docs
          COMPONENT window)
  install(FILES ${PROJECT_SOURCE_DIR}/app/qt/mobconv.desktop
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT window)
  foreach(size IN ITEMS 16 32 48 256)
    install(FILES ${PROJECT_SOURCE_DIR}/app/icons/mobconv-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
            RENAME mobconv.png COMPONENT window)
  endforeach()
endif()
