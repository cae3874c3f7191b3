# Runs whole rounds from the launcher and checks the summary lines (their form through the shared
# format checker), the chaos lock on a new profile and the arena refusal.
#   -DGAME=tankarena -DCHECK=check_formats.py -DPYTHON=python3
string(RANDOM LENGTH 12 suffix)
set(data "${CMAKE_CURRENT_BINARY_DIR}/rounds-run-${suffix}")
file(MAKE_DIRECTORY "${data}")

# Without a network every round start is abandoned: one line per round, then a clean exit.
execute_process(COMMAND "${GAME}" --headless --offline --play classic --rounds 2 --seed 7
  --data-dir "${data}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "offline rounds: exit code ${rc}\n${out}\n${err}")
endif()
if(NOT out MATCHES "round 1 mode=classic abandoned\n" OR NOT out MATCHES "round 2 mode=classic abandoned\n")
  message(FATAL_ERROR "offline rounds: no abandoned summaries:\n${out}")
endif()
file(WRITE "${data}/offline.txt" "${out}")
execute_process(COMMAND "${PYTHON}" "${CHECK}" rounds "${data}/offline.txt"
  RESULT_VARIABLE rc OUTPUT_VARIABLE check ERROR_VARIABLE checkErr)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "summary lines not in the agreed form:\n${check}${checkErr}\n${out}")
endif()

# A new profile is below level 7: the chaos mode is refused with a clear message.
execute_process(COMMAND "${GAME}" --headless --play chaos --seed 7 --data-dir "${data}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(rc EQUAL 0 OR NOT err MATCHES "the chaos mode opens at profile level 7")
  message(FATAL_ERROR "chaos on a new profile was not refused (${rc}):\n${out}\n${err}")
endif()
if(out MATCHES "state NEWPLAY")
  message(FATAL_ERROR "a refused chaos round still started:\n${out}")
endif()

# A broken arena template ends the round start with a message naming it, and the run fails.
set(assets "${data}/assets")
file(COPY "${SOURCE}/assets/" DESTINATION "${assets}")
file(WRITE "${assets}/Prefabs/Map.json" "{\"name\": \"Map\", \"children\": [")
execute_process(COMMAND "${GAME}" --headless --play classic --rounds 3 --seed 7
  --data-dir "${data}" --assets-dir "${assets}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(rc EQUAL 0 OR NOT err MATCHES "'Prefabs/Map'" OR NOT out MATCHES "round 1 mode=classic abandoned\n"
   OR out MATCHES "round 2 ")
  message(FATAL_ERROR "a broken arena was not refused cleanly (${rc}):\n${out}\n${err}")
endif()
file(REMOVE_RECURSE "${data}")
