# Run by CPack between installing into its staging tree and packing it: in
# the Debian package the programs live in /usr/games, as Debian's policy
# wants of games. The data stays in /usr/share/korvadel, beside them.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
if(programs)
  file(MAKE_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games")
  foreach(p ${programs})
    get_filename_component(name "${p}" NAME)
    file(RENAME "${p}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/${name}")
  endforeach()
  file(REMOVE_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
