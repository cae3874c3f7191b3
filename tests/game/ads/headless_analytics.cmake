# A short headless game on a fresh data folder with a settings.json: the analytics files it
# leaves pass the shared format check, and the ad options refuse what they cannot use.
string(RANDOM LENGTH 12 suffix)
set(data "${CMAKE_CURRENT_BINARY_DIR}/headless-analytics-${suffix}")
file(MAKE_DIRECTORY "${data}")
file(WRITE "${data}/settings.json"
  "{\"adServer\": \"http://ads.example.com\", \"adSim\": {\"seed\": 5, \"latency\": [0.1, 0.3]}}")

execute_process(COMMAND "${GAME}" --headless --frames 600 --seed 3 --data-dir "${data}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()
if(NOT err MATCHES "adServer\" must be https")
  message(FATAL_ERROR "a plain-http server elsewhere was not refused:\n${err}")
endif()
foreach(name firebase facebook)
  set(file "${data}/analytics/${name}.jsonl")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} was not written")
  endif()
  file(READ "${file}" text)
  if(NOT text MATCHES "\"name\":\"ZUV_AD_CONFIG\"" OR NOT text MATCHES "\"LOAD_FAIL\"")
    message(FATAL_ERROR "${name}.jsonl lacks the configuration events:\n${text}")
  endif()
endforeach()
execute_process(COMMAND "${PYTHON}" "${CHECK}" analytics "${data}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "analytics format check failed:\n${out}\n${err}")
endif()

foreach(bad "--ad-server;http://ads.example.com" "--ad-fill;1.5" "--ad-fill;most")
  execute_process(COMMAND "${GAME}" --headless --frames 1 --data-dir "${data}" ${bad}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "--ad-")
    message(FATAL_ERROR "'${bad}' was not refused (${rc}):\n${out}\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE "${data}")
