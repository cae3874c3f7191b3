# Runs the headless sandbox fight with --trace and checks the trace with tools/check_formats.py,
# that tracing does not change the fight (the same closing line without it), and that an
# unknown tank or shell kind is refused with a clear message.
string(RANDOM LENGTH 12 suffix)
set(data "${CMAKE_CURRENT_BINARY_DIR}/sandbox-run-${suffix}")
set(trace "${data}/trace.jsonl")
file(MAKE_DIRECTORY "${data}")

set(run "${GAME}" --headless --sandbox --seed 11 --frames 900 --data-dir "${data}")
execute_process(COMMAND ${run} --trace "${trace}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 200)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sandbox exit code ${rc}\n${out}\n${err}")
endif()
string(REGEX MATCH "sandbox: [^\n]*" closing "${out}")
if(closing STREQUAL "")
  message(FATAL_ERROR "no closing line:\n${out}\n${err}")
endif()

execute_process(COMMAND "${PYTHON}" "${CHECK}" trace "${trace}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE check ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the trace is not in the agreed form:\n${check}\n${err}")
endif()
file(READ "${trace}" lines)
foreach(needed "\"ev\":\"spawn\",\"id\":[0-9]+,\"kind\":\"player\"" "\"ev\":\"spawn\",[^\n]*\"kind\":\"ai\""
        "\"ev\":\"spawn\",[^\n]*\"kind\":\"box\"" "\"ev\":\"state\",\"name\":\"PLAYING\"" "\"ev\":\"levelup\"")
  if(NOT lines MATCHES "${needed}")
    message(FATAL_ERROR "the trace has no line matching ${needed}:\n${lines}")
  endif()
endforeach()

# The same fight without the trace ends the same way.
file(REMOVE_RECURSE "${data}")
file(MAKE_DIRECTORY "${data}")
execute_process(COMMAND ${run} RESULT_VARIABLE rc OUTPUT_VARIABLE out2 ERROR_VARIABLE err TIMEOUT 200)
string(REGEX MATCH "sandbox: [^\n]*" closing2 "${out2}")
if(NOT rc EQUAL 0 OR NOT closing2 STREQUAL closing)
  message(FATAL_ERROR "tracing changed the fight:\n  with:    ${closing}\n  without: ${closing2}")
endif()

foreach(kind tank shell)
  execute_process(COMMAND "${GAME}" --headless --sandbox --${kind} 999 --data-dir "${data}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "--${kind} 999: no such ${kind} kind")
    message(FATAL_ERROR "an unknown ${kind} kind was not refused (${rc}):\n${out}\n${err}")
  endif()
endforeach()
execute_process(COMMAND "${GAME}" --tank 2 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "--sandbox")
  message(FATAL_ERROR "--tank without --sandbox was accepted (${rc}): ${err}")
endif()
file(REMOVE_RECURSE "${data}")
