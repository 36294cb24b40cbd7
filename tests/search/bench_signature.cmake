# Runs "orbenil bench" and compares its node total with the signature in tests/bench.sig.
# Usage: cmake -DORBENIL=<binary> -DSIGNATURE=<file> -P bench_signature.cmake
execute_process(COMMAND ${ORBENIL} bench
                INPUT_FILE /dev/null
                OUTPUT_VARIABLE salida
                RESULT_VARIABLE estado
                TIMEOUT 240)
if(NOT estado EQUAL 0)
  message(FATAL_ERROR "orbenil bench ended with ${estado}")
endif()
string(REGEX MATCH "Nodes searched: ([0-9]+)\nNodes/second: [0-9]+\n$" ultimas "${salida}")
if(NOT ultimas)
  message(FATAL_ERROR "the last two lines are not the node total and rate:\n${salida}")
endif()
set(nodos ${CMAKE_MATCH_1})
file(READ ${SIGNATURE} firma)
string(STRIP "${firma}" firma)
if(NOT nodos STREQUAL firma)
  message(FATAL_ERROR "bench signature changed: ${nodos} nodes, tests/bench.sig has ${firma}")
endif()
message(STATUS "bench signature ${nodos}")
