# The files of data/ the package ships: the ones the repository tracks, so
# that what a player makes or saves in a working copy (a mappack of their
# own, highscores, tapes, settings) never goes into it, whatever the folder
# holds. korvadel_data_files(SOURCE_DIR OUT) sets OUT to their paths
# relative to SOURCE_DIR ("data/gfx/..."), those still on the disk; OUT is
# empty when there is no git or SOURCE_DIR is not a checkout. OUT_INDEX, when
# given, names the file whose change makes the list stale (git's index).
function(korvadel_data_files src out)
  cmake_parse_arguments(F "" "OUT_INDEX" "" ${ARGN})
  set(files "")
  set(index "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${src} -c core.quotePath=false ls-files -- data
      RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(status EQUAL 0 AND NOT listing STREQUAL "")
      string(REPLACE "\n" ";" listing "${listing}")
      foreach(f ${listing})
        if(EXISTS ${src}/${f} AND NOT IS_DIRECTORY ${src}/${f})
          list(APPEND files ${f})
        endif()
      endforeach()
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${src} rev-parse --git-path index
        OUTPUT_VARIABLE index ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(index AND NOT IS_ABSOLUTE ${index})
        set(index ${src}/${index})
      endif()
    endif()
  endif()
  set(${out} ${files} PARENT_SCOPE)
  if(F_OUT_INDEX)
    set(${F_OUT_INDEX} ${index} PARENT_SCOPE)
  endif()
endfunction()
