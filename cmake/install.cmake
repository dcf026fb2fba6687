# Install rules, the CMake package, the pkg-config files and the Debian package.
#
#   cmake --install build/default --prefix <dir>
#   <libdir>/libsqafn.so.1, libsqahost.so.1 (with their linker names)
#   <includedir>/sqafn/      the public headers: #include <sqafn/sqafn.h>
#   <libdir>/sqafn/          the SQLite extension libsqafn_sqlite.so and, where DuckDB was
#                            fetched, the DuckDB extension sqafn.duckdb_extension (duckdb/)
#   <bindir>/sqafn-sql       SQLite's shell with that extension loaded
#   <libdir>/cmake/sqafn/    find_package(sqafn CONFIG): sqafn::sqafn, sqafn::sqahost
#   <libdir>/pkgconfig/      sqafn.pc, sqahost.pc
# Every installed file finds the others by a relative path, so the tree can move.
include(CMakePackageConfigHelpers)

set(SQAFN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/sqafn)

# Public headers: everything in include/ plus the host runtime's control API.
# They include each other by plain name, so they share one directory.
file(GLOB SQAFN_PUBLIC_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/*.h
     ${PROJECT_SOURCE_DIR}/include/*.def)
install(FILES ${SQAFN_PUBLIC_HEADERS} ${PROJECT_SOURCE_DIR}/host/sqahost_control.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/sqafn COMPONENT development)
target_include_directories(sqafn INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_include_directories(sqahost INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

install(TARGETS sqafn sqahost EXPORT sqafnTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT development)
install(EXPORT sqafnTargets NAMESPACE sqafn:: DESTINATION ${SQAFN_INSTALL_CMAKEDIR}
        COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/sqafnConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/sqafnConfig.cmake
                              INSTALL_DESTINATION ${SQAFN_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/sqafnConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/sqafnConfig.cmake ${PROJECT_BINARY_DIR}/sqafnConfigVersion.cmake
        DESTINATION ${SQAFN_INSTALL_CMAKEDIR} COMPONENT development)

# pkg-config files whose prefix is found from their own directory, so that the
# prefix given at install time (cmake --install --prefix) holds without
# reconfiguring. Directories given as absolute paths are used as they are.
function(sqafn_pc_dir var dir)
  if(IS_ABSOLUTE "${dir}")
    set(${var} "${dir}" PARENT_SCOPE)
  else()
    set(${var} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(SQAFN_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH up "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" up "${up}")
  set(SQAFN_PC_PREFIX "\${pcfiledir}/${up}")
endif()
sqafn_pc_dir(SQAFN_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
sqafn_pc_dir(SQAFN_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
foreach(pc sqafn sqahost)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
          COMPONENT development)
endforeach()

# The Debian package (cpack -G DEB in the build directory): everything the
# default install holds, for the prefix /usr (the default of cpack -G DEB).
set(CPACK_PACKAGE_NAME sqafn)
set(CPACK_PACKAGE_VENDOR "libsqafn developers")
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "libsqafn developers <libsqafn@invalid>")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "SQL scalar functions for a database server, with a substitute host runtime and SQLite and DuckDB extensions")
set(CPACK_PACKAGE_DESCRIPTION
    "libsqafn: numeric, date and time, character-string and number-text functions \
called through one C entry point per function and argument type. Includes the \
substitute host runtime libsqahost, the headers, the CMake and pkg-config files, \
the SQLite extension with the shell wrapper sqafn-sql, and the DuckDB extension \
sqafn.duckdb_extension where the build fetched DuckDB.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# sqafn-sql runs SQLite's shell.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS sqlite3)
# ldconfig after install and removal, skipped when dpkg works on another root.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/deb/postinst
    ${PROJECT_SOURCE_DIR}/cmake/deb/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A source package (the target package_source) holds the sources alone.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/\\.git$" "/build/" "/build-")
include(CPack)
