# The package's list of data files in a scratch checkout: the tracked files
# under data/ only, not a player's own mappack, highscore, tape or settings
# beside them, nor a tracked file deleted from the disk; and no list at all
# outside a checkout (the install rules then take the folder).
#   cmake -DSOURCE_DIR=... -P data_files_test.cmake
include(${SOURCE_DIR}/packaging/data_files.cmake)
find_package(Git REQUIRED)
# Away from any checkout (the build tree lies inside one).
string(RANDOM LENGTH 8 tag)
set(SCRATCH /tmp/korvadel-data-files-${tag})
file(REMOVE_RECURSE ${SCRATCH})
set(repo ${SCRATCH}/repo)
foreach(f data/gfx/font.png data/levels/1-pack/level1.lev data/levels/1-pack/level2.lev data/sounds/a.wav
          data/levels/1-pack/gone.lev data/levels/5-my-pack/level1.lev data/levels/1-pack/level1_0.his
          data/levels/1-pack/level1_0_1.tape data/korvadel.cfg data/korvadel-extras.cfg)
  file(WRITE ${repo}/${f} "${f}\n")
endforeach()
execute_process(COMMAND ${GIT_EXECUTABLE} init -q ${repo} RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "git init failed")
endif()
execute_process(COMMAND ${GIT_EXECUTABLE} -C ${repo} add data/gfx/font.png data/levels/1-pack/level1.lev
                        data/levels/1-pack/level2.lev data/sounds/a.wav data/levels/1-pack/gone.lev
                RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "git add failed")
endif()
file(REMOVE ${repo}/data/levels/1-pack/gone.lev)

korvadel_data_files(${repo} got OUT_INDEX index)
list(SORT got)
set(want data/gfx/font.png data/levels/1-pack/level1.lev data/levels/1-pack/level2.lev data/sounds/a.wav)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "the tracked files: got '${got}', want '${want}'")
endif()
if(NOT EXISTS "${index}")
  message(FATAL_ERROR "the index that makes the list stale: '${index}'")
endif()

file(MAKE_DIRECTORY ${SCRATCH}/plain/data/levels/1-pack)
file(WRITE ${SCRATCH}/plain/data/levels/1-pack/level1.lev "x\n")
korvadel_data_files(${SCRATCH}/plain got)
if(got)
  message(FATAL_ERROR "outside a checkout there is no list: '${got}'")
endif()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "data files passed")
