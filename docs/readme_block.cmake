# A block of a README between two marker lines that the reference generator
# writes: MODE=check fails when the committed block differs from GENERATED,
# MODE=update writes GENERATED into it.
#   cmake -DMODE=check|update -DGENERATED=<file> -DREADME=<file> [-DBUILD_DIR=<dir>] -P readme_block.cmake
set(begin_marker "<!-- The table below is generated from the entry-point list (docs/gen_reference); cmake --build <build dir> --target update_reference rewrites it. -->\n")
set(end_marker "<!-- End of the generated table. -->\n")

file(READ ${README} text)
file(READ ${GENERATED} generated)
string(FIND "${text}" "${begin_marker}" begin)
string(FIND "${text}" "${end_marker}" end)
if(begin EQUAL -1 OR end EQUAL -1 OR end LESS begin)
  message(FATAL_ERROR "${README} has no generated block: it needs the lines\n${begin_marker}${end_marker}")
endif()
string(LENGTH "${begin_marker}" begin_length)
math(EXPR from "${begin} + ${begin_length}")
math(EXPR length "${end} - ${from}")
string(SUBSTRING "${text}" ${from} ${length} committed)

if(MODE STREQUAL "update")
  string(SUBSTRING "${text}" 0 ${from} head)
  string(SUBSTRING "${text}" ${end} -1 tail)
  if(NOT committed STREQUAL generated)
    file(WRITE ${README} "${head}${generated}${tail}")
  endif()
elseif(NOT committed STREQUAL generated)
  file(WRITE ${GENERATED}.committed "${committed}")
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND ${DIFF} -u ${GENERATED}.committed ${GENERATED})
  endif()
  message(FATAL_ERROR "The generated block of ${README} is not what the generator writes from "
    "the entry-point list; rewrite it with\n  cmake --build ${BUILD_DIR} --target update_reference")
endif()
