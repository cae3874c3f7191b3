# Runs `tankarena --headless --frames 120` on an empty data folder and checks what it prints and
# what it leaves: the home state is reached, the run ends cleanly, the profile dump works.
string(RANDOM LENGTH 12 suffix)
set(data "${CMAKE_CURRENT_BINARY_DIR}/headless-run-${suffix}")
file(MAKE_DIRECTORY "${data}")

execute_process(COMMAND "${GAME}" --headless --frames 120 --seed 7 --data-dir "${data}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()
if(NOT out MATCHES "state INIT\n")
  message(FATAL_ERROR "the INIT state was not reached:\n${out}\n${err}")
endif()
if(NOT out MATCHES "ran 120 frames")
  message(FATAL_ERROR "no summary of 120 frames:\n${out}")
endif()

execute_process(COMMAND "${GAME}" --headless --data-dir "${data}" --dump-profile
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^\\{\"LastUserName\":\"Brivo.io\"")
  message(FATAL_ERROR "--dump-profile failed (${rc}):\n${out}\n${err}")
endif()
if(EXISTS "${data}/prefs.json")
  message(FATAL_ERROR "--dump-profile wrote the store")
endif()

execute_process(COMMAND "${GAME}" --headless --data-dir "${data}" --save-profile
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT EXISTS "${data}/prefs.json")
  message(FATAL_ERROR "--save-profile failed (${rc}):\n${out}\n${err}")
endif()

# A damaged store is left exactly as it is by a dump.
set(damaged "${data}/damaged")
file(MAKE_DIRECTORY "${damaged}")
file(WRITE "${damaged}/prefs.json" "{\"com.tankarena.game\": ")
execute_process(COMMAND "${GAME}" --headless --data-dir "${damaged}" --dump-profile
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
file(READ "${damaged}/prefs.json" after)
file(GLOB left "${damaged}/*")
list(LENGTH left count)
if(NOT rc EQUAL 0 OR NOT after STREQUAL "{\"com.tankarena.game\": " OR NOT count EQUAL 1)
  message(FATAL_ERROR "a dump changed a damaged store (${rc}, ${count} files):\n${out}\n${err}")
endif()

execute_process(COMMAND "${GAME}" --frames x RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "--frames needs a whole number")
  message(FATAL_ERROR "a bad option was accepted (${rc}): ${err}")
endif()
file(REMOVE_RECURSE "${data}")
