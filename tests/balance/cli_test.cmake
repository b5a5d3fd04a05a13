# korvadel-balance from the command line: a table or JSON lines, the exit
# statuses of a check and of bad arguments.
set(fixtures ${SOURCE}/tests/balance/fixtures)
function(run want_status)
  execute_process(COMMAND ${BALANCE} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY ${SOURCE})
  if(NOT status EQUAL want_status)
    message(FATAL_ERROR "korvadel-balance ${ARGN}: status ${status}, not ${want_status}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# The table, the two levels of a mappack folder each with a block, and the curve.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/two)
file(COPY ${fixtures}/meet/level1.lev DESTINATION ${SCRATCH}/two)
file(COPY ${fixtures}/locked/level1.lev DESTINATION ${SCRATCH})
file(RENAME ${SCRATCH}/level1.lev ${SCRATCH}/two/level2.lev)
run(0 --games 1 --jobs 2 --modes VERSUS ${SCRATCH}/two)
if(NOT out MATCHES "two/level1.lev  17 x 17, 4 diamonds\n.*  VERSUS +100% .*two/level2.lev  10 x 7, 1 diamonds\n.*  VERSUS +0% -.*\ncurve of two, EASY alone in VERSUS: 100 0\n$")
  message(FATAL_ERROR "not the table of the two levels:\n${out}")
endif()

# JSON with the check: a level nobody wins misses its thresholds.
run(1 --json --check --games 1 --modes SPEEDRUN ${fixtures}/locked/level1.lev)
if(NOT out MATCHES "^{\"level\":\"[^\n]*locked/level1.lev\",\"pack\":\"locked\",\"number\":1,\"hash\":\"[0-9a-f]+\",[^\n]*\"violations\":\\[\"HARD never wins SPEEDRUN alone\"[^\n]*\\]}\n$")
  message(FATAL_ERROR "not one checked JSON line:\n${out}")
endif()

# A recorded win replays as a checked win of its own mappack and level.
run(0 --record ${SCRATCH}/won.tape --players 2 --modes VERSUS ${fixtures}/meet/level1.lev)
if(NOT out MATCHES "won.tape: VERSUS with 2 HARD players, seed [0-9]+, seat [12] wins in [0-9]+ ticks\n$")
  message(FATAL_ERROR "no recorded win:\n${out}${err}")
endif()
file(MAKE_DIRECTORY ${SCRATCH}/replay/data/levels/meet)
file(COPY ${fixtures}/meet/level1.lev DESTINATION ${SCRATCH}/replay/data/levels/meet)
execute_process(COMMAND ${REPLAY} --check ${SCRATCH}/won.tape WORKING_DIRECTORY ${SCRATCH}/replay
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "mappack meet level 1 mode VERSUS players 2 ticks [0-9]+ end exit .* ok\n")
  message(FATAL_ERROR "the recorded tape does not replay as a win (status ${status}):\n${out}${err}")
endif()
run(2 --record ${SCRATCH}/two.tape --modes VERSUS,RACE ${fixtures}/meet)
run(1 --record ${SCRATCH}/never.tape --modes SPEEDRUN ${fixtures}/locked)
if(EXISTS ${SCRATCH}/never.tape)
  message(FATAL_ERROR "a tape of a game nobody won")
endif()

# Bad arguments and missing levels.
run(2 --games 0 ${fixtures}/meet)
run(2 --modes CHESS ${fixtures}/meet)
run(2)
run(2 ${SCRATCH}/nothing-here)
if(NOT err MATCHES "nothing-here: No such file or directory")
  message(FATAL_ERROR "no reason for a missing level:\n${err}")
endif()
file(MAKE_DIRECTORY ${SCRATCH}/empty)
run(2 ${SCRATCH}/empty)
if(NOT err MATCHES "empty: no level1.lev")
  message(FATAL_ERROR "no reason for an empty mappack:\n${err}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
