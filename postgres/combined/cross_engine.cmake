# The same calls through the C entry points, SQLite and PostgreSQL, compared
# by cross_engine through a server of its own (run-cross-engine). Skipped
# (exit status 77) where libpq, SQLite or the SQLite extension is missing.
find_package(SQLite3)
if(PostgreSQL_FOUND AND SQLite3_FOUND AND TARGET sqafn_sqlite)
  add_executable(cross_engine ${CMAKE_CURRENT_LIST_DIR}/cross_engine.cpp)
  target_include_directories(cross_engine PRIVATE ${PROJECT_SOURCE_DIR}/postgres
                             ${PROJECT_SOURCE_DIR}/registry ${PROJECT_SOURCE_DIR}/host)
  target_link_libraries(cross_engine PRIVATE PostgreSQL::PostgreSQL SQLite::SQLite3 sqafn sqahost
                        ${CMAKE_DL_LIBS})
  add_dependencies(cross_engine sqafn_sqlite)
  set(SQAFN_CROSS_ENGINE $<TARGET_FILE:cross_engine> $<TARGET_FILE:sqafn_sqlite>)
else()
  message(STATUS "libpq, SQLite or the SQLite extension missing: the postgres_cross_engine test is skipped")
  set(SQAFN_CROSS_ENGINE "")
endif()
add_test(NAME postgres_cross_engine COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-cross-engine
         ${PROJECT_BINARY_DIR} ${SQAFN_CROSS_ENGINE})
set_tests_properties(postgres_cross_engine PROPERTIES LABELS "postgres" SKIP_RETURN_CODE 77 TIMEOUT 300)
