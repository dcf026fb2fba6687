# Install step of the component "postgres": builds the PostgreSQL extension
# with PGXS and installs it, with libsqafn and libsqahost beside the module,
# into the directories pg_config names (DESTDIR is honoured). Set by the caller:
# SQAFN_SOURCE_DIR, SQAFN_BINARY_DIR, SQAFN_SOVERSION.
if(DEFINED ENV{PG_CONFIG})
  set(pg_config "$ENV{PG_CONFIG}")
else()
  find_program(pg_config pg_config)
endif()
if(pg_config)
  execute_process(COMMAND ${pg_config} --pgxs OUTPUT_VARIABLE pgxs OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT pg_config OR NOT EXISTS "${pgxs}")
  message(FATAL_ERROR "sqafn component postgres: pg_config with PGXS not found "
                      "(Debian: postgresql-server-dev-15; or set PG_CONFIG)")
endif()
find_program(make NAMES gmake make REQUIRED)

# The directory the regression tests build in: the same module, built once.
set(ext ${SQAFN_BINARY_DIR}/postgres/ext)
file(MAKE_DIRECTORY ${ext})
set(make_ext ${make} -s -C ${ext} -f ${SQAFN_SOURCE_DIR}/postgres/Makefile VPATH=${SQAFN_SOURCE_DIR}/postgres
    SQAFN_LIBDIR=${SQAFN_BINARY_DIR} SQAFN_SOVERSION=${SQAFN_SOVERSION} PG_CONFIG=${pg_config})
message(STATUS "Building the PostgreSQL extension with ${pg_config}")
execute_process(COMMAND ${make_ext} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "sqafn component postgres: building the extension failed")
endif()
execute_process(COMMAND ${pg_config} --pkglibdir OUTPUT_VARIABLE pkglibdir OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${pg_config} --sharedir OUTPUT_VARIABLE sharedir OUTPUT_STRIP_TRAILING_WHITESPACE)
message(STATUS "Installing the PostgreSQL extension: $ENV{DESTDIR}${pkglibdir}, $ENV{DESTDIR}${sharedir}/extension")
execute_process(COMMAND ${make_ext} "DESTDIR=$ENV{DESTDIR}" install RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "sqafn component postgres: installing into ${pkglibdir} and ${sharedir}/extension "
                      "failed (the server's directories usually need root)")
endif()
