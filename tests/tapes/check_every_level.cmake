# Every level<L>.lev of every mappack under LEVELS has a one-player
# SPEEDRUN tape under TAPES/<pack>/, or, for an arena that is not meant for
# SPEEDRUN, a one-player BOMBERDASH tape.
file(GLOB level_files ${LEVELS}/*/level*.lev)
set(missing "")
foreach(level_file ${level_files})
  get_filename_component(name ${level_file} NAME_WE)
  get_filename_component(dir ${level_file} DIRECTORY)
  get_filename_component(pack ${dir} NAME)
  if(NOT name MATCHES "^level[1-9][0-9]*$")
    continue()
  endif()
  if(NOT EXISTS ${TAPES}/${pack}/${name}-speedrun-1p.tape AND
     NOT EXISTS ${TAPES}/${pack}/${name}-bomberdash-1p.tape)
    string(APPEND missing " ${pack}/${name}")
  endif()
endforeach()
list(LENGTH level_files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no levels under ${LEVELS}")
endif()
if(NOT missing STREQUAL "")
  message(FATAL_ERROR "levels without a tape:${missing}")
endif()
