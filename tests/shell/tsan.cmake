# The multi-thread searches of threads_test.cpp (and the Syzygy probes of four threads,
# tablebases/syzygy_threads_test.cpp) against the ThreadSanitizer-built engine
# (configured with -DTSAN=ON). Any report fails the test: the engine stops at the first
# one with status 66, and a "ThreadSanitizer" anywhere in the output fails it as well.
#
# GCC 12's runtime aborts with "unexpected memory mapping" on kernels with a high mmap
# randomisation, so the tests start the engine through orbenil-tsan, which runs it
# without address randomisation when setarch allows that and as it is otherwise.
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/orbenil-tsan
  CONTENT "#!/bin/sh
if setarch \"$(uname -m)\" -R true 2>/dev/null; then
  exec setarch \"$(uname -m)\" -R \"$<TARGET_FILE:orbenil>\" \"$@\"
fi
exec \"$<TARGET_FILE:orbenil>\" \"$@\"
"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

add_executable(test_tsan ${CMAKE_CURRENT_SOURCE_DIR}/shell/threads_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tablebases/syzygy_threads_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/engine_process.cpp)
target_include_directories(test_tsan PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_tsan PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(test_tsan PRIVATE
  ORBENIL_BINARY="${CMAKE_CURRENT_BINARY_DIR}/orbenil-tsan"
  ORBENIL_BINARY_DIR="$<TARGET_FILE_DIR:orbenil>"
  ORBENIL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ORBENIL_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
  SYZYGY_TABLAS="${SYZYGY_TABLAS}")
add_dependencies(test_tsan orbenil)
gtest_discover_tests(test_tsan
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  DISCOVERY_TIMEOUT 60
  PROPERTIES
    LABELS tsan
    TIMEOUT 300
    ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1:exitcode=66:second_deadlock_stack=1"
    FAIL_REGULAR_EXPRESSION "ThreadSanitizer")
