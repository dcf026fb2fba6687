# Fails when a committed page of the function reference differs from what the
# generator writes, and shows the difference.
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GENERATED} ${COMMITTED}
  RESULT_VARIABLE differs)
if(differs)
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND ${DIFF} -u ${COMMITTED} ${GENERATED})
  endif()
  message(FATAL_ERROR "${COMMITTED} is not what the generator writes from "
    "include/sqafn_functions.txt and the entry-point list; regenerate it with\n"
    "  cmake --build ${BUILD_DIR} --target update_reference")
endif()
