// libFuzzer target over the entry points of one group of families (numeric,
// datetime, string, numtext: the list's family column). The input is a call
// record: it picks the entry point, the host settings and the null indicators
// and gives the raw bytes of every argument and of the result area, so heads
// may be malformed in every way. A run fails on any sanitizer report and on any
// answer outside the protocol: a written argument, a SQLSTATE other than
// "00000" or "38000", an indicator other than 0, -1 or -4, or a message that is
// not one of the library's patterns with its exact byte count.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "call_record.hpp"

namespace {

using namespace sqafn_registry;

struct target {
    int count = 0;
    int pool[entry_count] = {}; // the entries of the group, in list order
    void* address[entry_count] = {};
};

target group;

void select_group(std::string_view name)
{
    constexpr struct {
        std::string_view name;
        domain d;
    } names[] = {{"numeric", domain::numeric},
                 {"datetime", domain::datetime},
                 {"string", domain::string},
                 {"numtext", domain::numtext}};
    const domain* chosen = nullptr;
    for (const auto& n : names)
        if (n.name == name) chosen = &n.d;
    if (!chosen) {
        std::fprintf(stderr,
                     "entry_fuzzer: unknown family group '%.*s'; expected numeric, "
                     "datetime, string or numtext\n",
                     int(name.size()), name.data());
        std::abort();
    }
    for (int i = 0; i < entry_count; ++i) {
        group.address[i] = entry_address(entries[i]);
        if (domain_of(entries[i].fam) == *chosen) group.pool[group.count++] = i;
    }
    if (group.count == 0) {
        std::fprintf(stderr, "entry_fuzzer: no entry points in group '%.*s'\n", int(name.size()),
                     name.data());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    select_group(SQAFN_FUZZ_FAMILY);
    sqa_host_reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto record = sqatest::call_record::parse(data, size, group.pool, group.count);
    void* fn = group.address[record.entry_no];
    if (!fn) return 0;
    record.settings.apply();
    auto out = sqatest::replay(record, fn);
    if (!out.fault.empty()) {
        std::fprintf(stderr, "protocol fault in %s\n", out.fault.c_str());
        std::abort();
    }
    return 0;
}
