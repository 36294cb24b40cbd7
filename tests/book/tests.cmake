# Book tests: SQLite itself to write the test databases, an engine built with a library
# path that does not exist (to see the engine run without SQLite), the book builder and
# the default Book.db.
find_package(SQLite3 REQUIRED)
add_executable(orbenil_nosqlite ${CMAKE_SOURCE_DIR}/shell/main.cpp ${CMAKE_SOURCE_DIR}/book/sqlite.cpp)
target_include_directories(orbenil_nosqlite PRIVATE ${CMAKE_SOURCE_DIR})
# The objects listed here define every symbol of book/sqlite.cpp, so the library's own
# copy of that file is never linked in.
target_compile_definitions(orbenil_nosqlite PRIVATE
  ORBENIL_SQLITE_PATH="/nonexistent/orbenil-test/libsqlite3.so.0" ORBENIL_SQLITE_FALLBACK=0)
target_link_libraries(orbenil_nosqlite PRIVATE orbenil_core)

target_link_libraries(test_book PRIVATE SQLite::SQLite3)
target_compile_definitions(test_book PRIVATE
  ORBENIL_NOSQLITE_BINARY="$<TARGET_FILE:orbenil_nosqlite>"
  ORBENIL_BOOK_TOOL="$<TARGET_FILE:orbenil-book>"
  ORBENIL_DEFAULT_BOOK="${CMAKE_BINARY_DIR}/Book.db"
  ORBENIL_LIBRARY_ARCHITECTURE="${CMAKE_LIBRARY_ARCHITECTURE}")
add_dependencies(test_book orbenil_nosqlite orbenil-book default_book)
