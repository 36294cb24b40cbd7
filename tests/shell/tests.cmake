# "orbenil bench" from the command line: the bench runs after start-up, ends with its two
# figure lines and exits. A few seconds of search, so the sanitizer run leaves it out.
add_test(NAME shell.bench_command COMMAND $<TARGET_FILE:orbenil> bench)
set_tests_properties(shell.bench_command PROPERTIES
  PASS_REGULAR_EXPRESSION "Nodes searched: [0-9]+\nNodes/second: [0-9]+\n$"
  LABELS "nosanitize"
  TIMEOUT 300)

# Two games of the engine against itself in xboard through polyglot with pondering on
# (about a minute); the clocks must never run out, so it runs alone.
add_test(NAME shell.ponder_match
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/ponder_match.sh $<TARGET_FILE:orbenil> 2)
set_tests_properties(shell.ponder_match PROPERTIES
  LABELS "nosanitize"
  RUN_SERIAL TRUE
  TIMEOUT 300)
