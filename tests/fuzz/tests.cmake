# The fuzz targets' seed corpora and every input that once made a target fail
# (fuzz/regressions/<target>/), replayed as ordinary tests. In ordinary builds each target
# is linked with a small replay driver; in the libFuzzer build (FUZZ=ON) the fuzzer
# programs themselves run the inputs once (-runs=0).
set(FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)
foreach(t fen dispatcher book encoders)
  # Only targets with found inputs have a regressions folder (git keeps no empty folder).
  set(inputs ${FUZZ_DIR}/corpus/${t})
  if(EXISTS ${FUZZ_DIR}/regressions/${t})
    list(APPEND inputs ${FUZZ_DIR}/regressions/${t})
  endif()
  if(FUZZ)
    add_test(NAME fuzz_replay_${t} COMMAND fuzz_${t} -runs=0 ${inputs})
  else()
    add_executable(fuzz_replay_${t} ${FUZZ_DIR}/${t}.cpp ${FUZZ_DIR}/common.cpp ${FUZZ_DIR}/replay.cpp)
    target_link_libraries(fuzz_replay_${t} PRIVATE orbenil_core)
    add_test(NAME fuzz_replay_${t} COMMAND fuzz_replay_${t} ${inputs})
  endif()
  set_tests_properties(fuzz_replay_${t} PROPERTIES TIMEOUT 300 LABELS fuzz)
endforeach()
