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

# The 4-thread clock game: the engine at Threads 4 plays itself at 20 s + 0.2 s, at most
# 80 plies (under a minute); every move legal, no clock overrun. At 80 plies each clock
# still holds seconds, a margin that a loaded 2-core machine (four threads on two cores)
# cannot eat up, while every move still runs under the time manager.
add_test(NAME search_selfplay_threads
         COMMAND orbenil-selfplay --a Threads=4 --b Threads=4 $<TARGET_FILE:orbenil> 1 20000 200 80)
set_tests_properties(search_selfplay_threads PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE LABELS nosanitize)

# The self-play driver against scripted engines (no search, a few seconds): the score from
# A's side, each side's options, and every kind of failure counted.
add_test(NAME search_selfplay_driver
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/search/selfplay_driver.sh $<TARGET_FILE:orbenil-selfplay>)
set_tests_properties(search_selfplay_driver PROPERTIES TIMEOUT 120)

# Limited strength at a fast clock: the weakest rating, with the book and two threads,
# against the strongest shown as three lines, at 1 s + 10 ms (at most 160 plies); every
# move legal, no clock overrun, every option accepted.
add_test(NAME search_selfplay_strength
         COMMAND orbenil-selfplay --a UCI_LimitStrength=true --a UCI_Elo=1350 --a OwnBook=true
                 --a Threads=2 --b UCI_LimitStrength=true --b UCI_Elo=2100 --b MultiPV=3
                 $<TARGET_FILE:orbenil> 2 1000 10 160)
set_tests_properties(search_selfplay_strength PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE LABELS nosanitize)
