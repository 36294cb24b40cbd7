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
