// libFuzzer target over the entry points of one family. The input is a call
// record: it picks the entry point, the host settings and the null indicators
// and gives the raw bytes of every argument and of the result area, so heads
// may be malformed in every way. A run fails on any sanitizer report and on any
// answer outside the protocol: a written argument, a SQLSTATE other than
// "00000" or "38000", an indicator other than 0, -1 or -4, or a message that is
// not one of the library's patterns with its exact byte count.
#include <cstdio>
#include <cstdlib>

#include "call_record.hpp"

namespace {

struct family {
    int first = 0, count = 0;
    void* address[sqatest::entry_count] = {};
};

family fam;

// Families as ranges of the entry-point list, by their first entry points.
void select_family(const char* name)
{
    struct range {
        const char* name;
        const char* first;
        const char* next;
    } ranges[] = {
        {"numeric", "p_f_sqa_facos", "p_f_sqa_fcentury"},
        {"datetime", "p_f_sqa_fcentury", "p_f_sqa_fleftstr_c"},
        {"string", "p_f_sqa_fleftstr_c", "p_f_sqa_fnumedit_d"},
        {"numtext", "p_f_sqa_fnumedit_d", nullptr},
    };
    for (const auto& r : ranges) {
        if (std::string_view(r.name) != name) continue;
        fam.first = sqatest::entry_index(r.first);
        int next = r.next ? sqatest::entry_index(r.next) : sqatest::entry_count;
        fam.count = next - fam.first;
    }
    if (fam.count <= 0) {
        std::fprintf(stderr, "unknown family %s\n", name);
        std::abort();
    }
    for (int i = 0; i < sqatest::entry_count; ++i)
        fam.address[i] = sqatest::entry_address(sqatest::entries[i]);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    select_family(SQAFN_FUZZ_FAMILY);
    sqa_host_reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto record = sqatest::call_record::parse(data, size, fam.first, fam.count);
    void* fn = fam.address[record.entry_no];
    if (!fn) return 0;
    record.settings.apply();
    auto out = sqatest::replay(record, fn);
    if (!out.fault.empty()) {
        std::fprintf(stderr, "protocol fault in %s\n", out.fault.c_str());
        std::abort();
    }
    return 0;
}
