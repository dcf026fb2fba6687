# The same calls through the C entry points, SQLite, PostgreSQL and DuckDB,
# compared by cross_engine through a server of its own (run-cross-engine).
# Skipped (exit status 77) where libpq, SQLite or the SQLite extension is
# missing; where DuckDB was not fetched (duckdb/CMakeLists.txt) the DuckDB
# engine is left out, with the reason printed, and the others still run.
find_package(SQLite3)
if(PostgreSQL_FOUND AND SQLite3_FOUND AND TARGET sqafn_sqlite)
  add_executable(cross_engine ${CMAKE_CURRENT_LIST_DIR}/cross_engine.cpp)
  target_include_directories(cross_engine PRIVATE ${PROJECT_SOURCE_DIR}/postgres
                             ${PROJECT_SOURCE_DIR}/registry ${PROJECT_SOURCE_DIR}/host)
  target_link_libraries(cross_engine PRIVATE PostgreSQL::PostgreSQL SQLite::SQLite3 sqafn sqahost
                        ${CMAKE_DL_LIBS})
  add_dependencies(cross_engine sqafn_sqlite)
  set(SQAFN_CROSS_ENGINE $<TARGET_FILE:cross_engine> $<TARGET_FILE:sqafn_sqlite>)
  if(TARGET sqafn_duckdb AND TARGET sqafn_libduckdb)
    # Linked with the oldest tested libduckdb.so, as the DuckDB tests are.
    get_target_property(sqafn_cross_libduckdb sqafn_libduckdb IMPORTED_LOCATION)
    get_filename_component(sqafn_cross_libduckdb_dir ${sqafn_cross_libduckdb} DIRECTORY)
    target_link_libraries(cross_engine PRIVATE sqafn_libduckdb)
    target_include_directories(cross_engine PRIVATE ${PROJECT_SOURCE_DIR}/duckdb)
    target_compile_definitions(cross_engine PRIVATE SQAFN_CROSS_DUCKDB=1)
    set_target_properties(cross_engine PROPERTIES BUILD_RPATH ${sqafn_cross_libduckdb_dir})
    add_dependencies(cross_engine sqafn_duckdb)
    list(APPEND SQAFN_CROSS_ENGINE --duckdb $<TARGET_FILE:sqafn_duckdb>)
  else()
    get_property(sqafn_cross_no_duckdb GLOBAL PROPERTY SQAFN_DUCKDB_SKIPPED)
    if(NOT sqafn_cross_no_duckdb)
      set(sqafn_cross_no_duckdb "the DuckDB extension is not built")
    endif()
    list(APPEND SQAFN_CROSS_ENGINE --without-duckdb "${sqafn_cross_no_duckdb}")
  endif()
else()
  message(STATUS "libpq, SQLite or the SQLite extension missing: the postgres_cross_engine test is skipped")
  set(SQAFN_CROSS_ENGINE "")
endif()
add_test(NAME postgres_cross_engine COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-cross-engine
         ${PROJECT_BINARY_DIR} ${SQAFN_CROSS_ENGINE})
set_tests_properties(postgres_cross_engine PROPERTIES LABELS "postgres;duckdb" SKIP_RETURN_CODE 77 TIMEOUT 300)
