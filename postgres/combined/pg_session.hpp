// A libpq session as the combined-call and cross-engine tests open it: ISO
// dates, UTF-8 text, notices dropped, the extension's module loaded (which
// defines its settings). A failure names the program and ends it.
#pragma once

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace sqafn_drawn {

inline void session_must(PGconn* c, const char* program, const char* sql)
{
    PGresult* r = PQexec(c, sql);
    ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s: %s failed: %s", program, sql, PQresultErrorMessage(r));
        std::exit(1);
    }
    PQclear(r);
}

inline PGconn* open_session(const char* program, const char* conninfo)
{
    PGconn* c = PQconnectdb(conninfo);
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "%s: cannot connect (%s): %s", program, conninfo, PQerrorMessage(c));
        std::exit(1);
    }
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);
    for (const char* sql : {"SET datestyle = ISO", "SET client_encoding = UTF8", "LOAD 'sqafn'"})
        session_must(c, program, sql);
    return c;
}

} // namespace sqafn_drawn
