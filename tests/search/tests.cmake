# The bench signature: the node total of "orbenil bench" must equal tests/bench.sig.
add_test(NAME search_bench_signature
         COMMAND ${CMAKE_COMMAND} -DORBENIL=$<TARGET_FILE:orbenil>
                 -DSIGNATURE=${CMAKE_CURRENT_SOURCE_DIR}/bench.sig
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/search/bench_signature.cmake)
set_tests_properties(search_bench_signature PROPERTIES TIMEOUT 300)

# Self-play: two short games at 2 s + 20 ms (at most 120 plies); every move legal, no
# clock overrun.
add_test(NAME search_selfplay
         COMMAND orbenil-selfplay $<TARGET_FILE:orbenil> 2 2000 20 120)
# Wall-clock bound: run alone, and not in the slower sanitizer build.
set_tests_properties(search_selfplay PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE LABELS nosanitize)
