# "orbenil bench" from the command line: the bench runs after start-up, ends with its two
# figure lines and exits. A few seconds of search, so the sanitizer run leaves it out.
add_test(NAME shell.bench_command COMMAND $<TARGET_FILE:orbenil> bench)
set_tests_properties(shell.bench_command PROPERTIES
  PASS_REGULAR_EXPRESSION "Nodes searched: [0-9]+\nNodes/second: [0-9]+\n$"
  LABELS "nosanitize"
  TIMEOUT 300)
