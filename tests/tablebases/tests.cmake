# Stand-in tablebase libraries for the tablebase tests: one with every entry point, one
# lacking the last entry point of each library. The tests also open the real bitbase
# library and the Gaviota library installed on the system.
foreach(variant tbmock tbmock_incompleta)
  add_library(${variant} SHARED ${CMAKE_CURRENT_SOURCE_DIR}/tablebases/mock/mock_tablebases.cpp)
  set_target_properties(${variant} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tbmock
    CXX_VISIBILITY_PRESET hidden)
endforeach()
target_compile_definitions(tbmock_incompleta PRIVATE SIN_ULTIMA_ENTRADA)

if(TARGET test_tablebases)
  add_dependencies(test_tablebases tbmock tbmock_incompleta egbb_x86)
  target_compile_definitions(test_tablebases PRIVATE
    TB_MOCK="$<TARGET_FILE:tbmock>"
    TB_MOCK_INCOMPLETA="$<TARGET_FILE:tbmock_incompleta>"
    EGBB_LIBRERIA="$<TARGET_FILE:egbb_x86>")
endif()

# The Syzygy benchmark's match, two short games: the self-play driver starts from the
# endgame FENs of bench/syzygy_endgames.epd and gives side A the tables.
add_test(NAME tablebases_syzygy_selfplay
         COMMAND orbenil-selfplay --fens ${CMAKE_SOURCE_DIR}/bench/syzygy_endgames.epd
                 --a SyzygyPath=${SYZYGY_TABLAS} $<TARGET_FILE:orbenil> 2 2000 20 200)
set_tests_properties(tablebases_syzygy_selfplay PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE LABELS nosanitize
                     PASS_REGULAR_EXPRESSION "50 openings.*games 2: white [0-2], black [0-2], draws [0-2], failures 0")
