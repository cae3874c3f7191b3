# Whole rounds played by the --autoplay bot from the launcher: every round gets its summary, and
# the bot fights (an idle player scores nothing). Recorded, so that paths are searched on the spot
# and the run is the same every time.
#   -DGAME=tankarena
string(RANDOM LENGTH 12 suffix)
set(data "${CMAKE_CURRENT_BINARY_DIR}/autoplay-run-${suffix}")
file(MAKE_DIRECTORY "${data}")
execute_process(COMMAND "${GAME}" --headless --play classic --autoplay --rounds 2 --seed 7
  --data-dir "${data}" --record "${data}/run.jsonl"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 250)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay: exit code ${rc}\n${out}\n${err}")
endif()
string(REGEX MATCHALL "round [0-9]+ mode=classic seconds=[0-9.]+ kills=[0-9]+" lines "${out}")
list(LENGTH lines count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "autoplay: two rounds did not give two summaries:\n${out}")
endif()
set(kills 0)
foreach(line IN LISTS lines)
  string(REGEX REPLACE ".*kills=([0-9]+)" "\\1" k "${line}")
  math(EXPR kills "${kills} + ${k}")
endforeach()
if(kills EQUAL 0)
  message(FATAL_ERROR "autoplay: the bot killed nothing in two rounds:\n${out}")
endif()
file(REMOVE_RECURSE "${data}")
