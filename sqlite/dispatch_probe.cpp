// The extension compiled with two SQL functions more, for the test that holds
// its two paths to one rule (dispatch_test.cpp): sqafn_general('NAME', ...)
// calls NAME with the other arguments through the general path alone, and
// sqafn_picks('NAME', ...) gives the entry point the argument types pick
// (choice_by_types, as the straight path picks it, -1 where the values
// decide) and the one the general path picks from the values (choose), as
// "types/values". NAME is the name as the list gives it (ROUND, LEFTSTR_N).
#include "sqafn_sqlite.cpp"

namespace {

// The registration of NAME for n arguments on the calling connection.
const registration* registration_named(sqlite3_context* ctx, sqlite3_value* name, int n)
{
    connection* conn = registered_on(sqlite3_context_db_handle(ctx));
    const char* wanted = reinterpret_cast<const char*>(sqlite3_value_text(name));
    if (!conn || !wanted) return nullptr;
    for (const registration& r : conn->registrations)
        if (r.fn && r.fn->nargs == n && r.fn->name == wanted) return &r;
    return nullptr;
}

void general_function(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const registration* reg = registration_named(ctx, argv[0], argc - 1);
    if (!reg) return sqlite3_result_error(ctx, "sqafn_general: no such name", -1);
    general_call(ctx, *reg, argc - 1, argv + 1);
}

void picks_function(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const registration* reg = registration_named(ctx, argv[0], argc - 1);
    if (!reg) return sqlite3_result_error(ctx, "sqafn_picks: no such name", -1);
    sql_value a[4];
    unsigned types = 0;
    for (int i = 0; i + 1 < argc && i < 4; ++i) {
        a[i] = read_value(argv[i + 1]);
        types |= unsigned(a[i].type) << (3 * i);
    }
    call_context site{ctx, reg->fn->sql};
    target_type named;
    int by_values = choose(site, *reg->fn, argc - 1, a, named);
    if (by_values == values_refused) return; // the error is set
    std::string t =
        std::to_string(choice_by_types<4>(*reg->fn, types)) + "/" + std::to_string(by_values);
    sqlite3_result_text(ctx, t.data(), int(t.size()), SQLITE_TRANSIENT);
}

} // namespace

extern "C" int sqafn_probe_init(sqlite3* db)
{
    for (int n = 1; n <= 5; ++n) {
        int rc = sqlite3_create_function(db, "sqafn_general", n, SQLITE_UTF8, nullptr,
                                         general_function, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function(db, "sqafn_picks", n, SQLITE_UTF8, nullptr, picks_function,
                                         nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}
