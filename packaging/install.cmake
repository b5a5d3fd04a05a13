# Install rules and the Debian package. `cmake --install build --prefix P`
# puts the game and its tools in P/bin, the read-only data in
# P/share/korvadel (found by the game from its own path), the menu entry,
# icons, AppStream metadata, manual pages and the package's documents.
# `cpack --config build/CPackConfig.cmake` (or `./run package`) makes the .deb.
include(GNUInstallDirs)

set(KORVADEL_VERSION 1.86)
set(KORVADEL_APP_ID korvadel)
set(KORVADEL_SCREENSHOT_URL "https://korvadel.example/screenshots" CACHE STRING
    "Web address the AppStream screenshots are published under")
set(pkg ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(pkg_out ${CMAKE_CURRENT_BINARY_DIR}/packaging)

# Programs: the game and every tool there is (the later ones when built).
set(korvadel_tools korvadel-levelcheck korvadel-render korvadel-replay korvadel-edit korvadel-server)
install(TARGETS korvadel DESTINATION ${CMAKE_INSTALL_BINDIR})
set(korvadel_pages korvadel)
foreach(tool ${korvadel_tools})
  if(TARGET ${tool})
    install(TARGETS ${tool} DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND korvadel_pages ${tool})
  endif()
endforeach()
# Manual pages, compressed the way Debian wants them (no name, no time stamp),
# and so is the changelog.
set(korvadel_gz ${pkg_out}/changelog.gz)
add_custom_command(OUTPUT ${pkg_out}/changelog.gz
  COMMAND gzip -9 -n -c ${pkg}/changelog > ${pkg_out}/changelog.gz
  DEPENDS ${pkg}/changelog)
foreach(page ${korvadel_pages})
  add_custom_command(OUTPUT ${pkg_out}/man/${page}.6.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg_out}/man
    COMMAND gzip -9 -n -c ${pkg}/man/${page}.6 > ${pkg_out}/man/${page}.6.gz
    DEPENDS ${pkg}/man/${page}.6)
  list(APPEND korvadel_gz ${pkg_out}/man/${page}.6.gz)
  install(FILES ${pkg_out}/man/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()

# The data as shipped: the files the repository tracks, so what a player
# makes or saves in a working copy (their own mappacks too) stays out. The
# list is taken when CMake runs and again whenever git's index changes.
# Without git (a source tree from an archive, where nobody has played) the
# folder less what a player saves.
include(${pkg}/data_files.cmake)
korvadel_data_files(${CMAKE_CURRENT_SOURCE_DIR} korvadel_data OUT_INDEX korvadel_git_index)
if(korvadel_data)
  if(korvadel_git_index AND EXISTS ${korvadel_git_index})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${korvadel_git_index})
  endif()
  foreach(f ${korvadel_data})
    get_filename_component(dir ${f} DIRECTORY)
    string(REGEX REPLACE "^data/?" "" dir "${dir}")
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/${f} DESTINATION ${CMAKE_INSTALL_DATADIR}/korvadel/${dir})
  endforeach()
else()
  message(STATUS "No git checkout: the package takes data/ as it is, less a player's saves")
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korvadel
    PATTERN "korvadel.cfg" EXCLUDE
    PATTERN "korvadel-extras.cfg" EXCLUDE
    PATTERN "*.his" EXCLUDE
    PATTERN "*.tape" EXCLUDE
    PATTERN "*.tmp" EXCLUDE)
endif()

# Menu entry, AppStream metadata, icons drawn by the asset generator.
# The menu entry starts the game in its data directory, wherever the prefix
# is at install time (so a "data" folder in the home never gets in the way).
configure_file(${pkg}/korvadel.metainfo.xml.in ${pkg_out}/${KORVADEL_APP_ID}.metainfo.xml @ONLY)
install(CODE "
  set(KORVADEL_DATA_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/korvadel\")
  configure_file(${pkg}/korvadel.desktop.in \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${KORVADEL_APP_ID}.desktop\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${KORVADEL_APP_ID}.desktop\")")
install(FILES ${pkg_out}/${KORVADEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

add_custom_command(OUTPUT ${pkg_out}/icons/hicolor/256x256/apps/korvadel.png
  COMMAND korvadel-assetgen --icons ${pkg_out}/icons
  DEPENDS korvadel-assetgen
  COMMENT "Drawing the application icons")
add_custom_target(korvadel_package_files ALL
  DEPENDS ${pkg_out}/icons/hicolor/256x256/apps/korvadel.png ${korvadel_gz})
install(DIRECTORY ${pkg_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The lobby server's service, installed off (no package step enables it).
if(TARGET korvadel-server)
  configure_file(${pkg}/korvadel-server.service.in ${pkg_out}/korvadel-server.service @ONLY)
  install(FILES ${pkg_out}/korvadel-server.service DESTINATION lib/systemd/system)
endif()
install(FILES ${pkg}/copyright ${pkg_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(korvadel_tool_words
  korvadel-levelcheck "a level checker" korvadel-render "a headless level renderer"
  korvadel-replay "a headless player of tapes" korvadel-edit "the level editor"
  korvadel-server "the lobby server of network games")
set(korvadel_tool_text "")
while(korvadel_tool_words)
  list(POP_FRONT korvadel_tool_words tool words)
  if(TARGET ${tool})
    list(APPEND korvadel_tool_text " ${tool}: ${words}")
  endif()
endwhile()
string(REPLACE ";" "\n" korvadel_tool_text "${korvadel_tool_text}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvadel)
set(CPACK_PACKAGE_VERSION ${KORVADEL_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Korvadel maintainers <maintainers@users.noreply.c-seed-d48a8407.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "split-screen digging game for one to four players")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Dig through earth and collect diamonds until your exit opens, while
boulders fall, monsters roam and bombs go off. One to four players share
one keyboard in split screen, in five modes (versus, cooperative, speed
run, race and bomber), over mappacks of plain-text levels.
.
The package holds the game, its data and its tools:
${korvadel_tool_text}
Settings, highscores and the player's own mappacks are kept in
~/.local/share/korvadel.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${pkg}/debian_layout.cmake)
# The packages of the libraries the programs link (tests/package checks the
# list against what dpkg-shlibdeps finds in the binaries). SDL 1.2 is the
# compatibility layer over SDL 2 the game is built and tested with; the
# classic library serves too.
set(korvadel_depends
  "libc6 (>= 2.34)"
  "libgcc-s1 (>= 3.0)"
  "libstdc++6 (>= 11)"
  "libsdl1.2-compat-shim (>= 1.2.60) | libsdl1.2debian (>= 1.2.15)"
  "libsdl-image1.2 (>= 1.2.10)"
  "libsdl-mixer1.2 (>= 1.2.12)"
  "libpng16-16 (>= 1.6.2-1)"
  "libx11-6")
if(TARGET PkgConfig::ENET OR ENET_FOUND)
  list(APPEND korvadel_depends "libenet7 (>= 1.3.17)")
endif()
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${korvadel_depends}")
include(CPack)
