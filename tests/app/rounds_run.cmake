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

# Whole rounds: two classic rounds give two summaries in the agreed form, the same again for the
# same seed, the same again when the recorded run is replayed; the trace closes each round.
function(play_rounds name)
  execute_process(COMMAND "${GAME}" --headless ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 250)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: exit code ${rc}\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "round [0-9]+ [^\n]*" lines "${out}")
  set(${name} "${lines}" PARENT_SCOPE)
  file(WRITE "${data}/${name}.txt" "${out}")
  execute_process(COMMAND "${PYTHON}" "${CHECK}" rounds "${data}/${name}.txt"
    RESULT_VARIABLE rc OUTPUT_VARIABLE check ERROR_VARIABLE checkErr)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: summary lines not in the agreed form:\n${check}${checkErr}\n${out}")
  endif()
endfunction()

file(MAKE_DIRECTORY "${data}/a" "${data}/b" "${data}/c")
play_rounds(first --play classic --rounds 2 --seed 7 --data-dir "${data}/a"
  --record "${data}/run.jsonl" --trace "${data}/trace.jsonl")
play_rounds(second --play classic --rounds 2 --seed 7 --data-dir "${data}/b")
play_rounds(replayed --replay "${data}/run.jsonl")
list(LENGTH first count)
if(NOT count EQUAL 2 OR first MATCHES "abandoned")
  message(FATAL_ERROR "two classic rounds did not give two summaries: ${first}")
endif()
if(NOT first STREQUAL second OR NOT first STREQUAL replayed)
  message(FATAL_ERROR "the same seed (or its replay) gave other rounds:\n${first}\n${second}\n${replayed}")
endif()
execute_process(COMMAND "${PYTHON}" "${CHECK}" trace "${data}/trace.jsonl"
  RESULT_VARIABLE rc OUTPUT_VARIABLE check ERROR_VARIABLE checkErr)
file(STRINGS "${data}/trace.jsonl" ends REGEX "\"ev\":\"round_end\"")
list(LENGTH ends endCount)
if(NOT rc EQUAL 0 OR NOT endCount EQUAL 2)
  message(FATAL_ERROR "the trace is not in form or lacks its round ends (${endCount}):\n${check}${checkErr}")
endif()

# A profile at level 7 plays the chaos mode.
execute_process(COMMAND "${GAME}" --headless --data-dir "${data}/c" --save-profile
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
execute_process(COMMAND "${PYTHON}" -c
  "import json,sys; p=sys.argv[1]; s=json.load(open(p)); k=[k for k in s if k.startswith('com.')][0]; r=json.loads(s[k]); r['PlayerLevel']=7; s[k]=json.dumps(r, separators=(',', ':')); json.dump(s, open(p, 'w'))"
  "${data}/c/prefs.json" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not raise the test profile to level 7")
endif()
play_rounds(chaos --play chaos --rounds 1 --seed 7 --data-dir "${data}/c")
if(NOT chaos MATCHES "^round 1 mode=chaos seconds=")
  message(FATAL_ERROR "a level-7 profile did not play a chaos round: ${chaos}")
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
