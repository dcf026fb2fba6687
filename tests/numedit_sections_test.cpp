// NUMEDIT renders its two sections one behind the other in one work area:
// DECIMAL the fraction first, FLOAT and INTEGER the integer section first.
// Each section decides its grouping commas from its own text only, so a comma
// at the edge of the integer section never sees a digit of the fraction.
#include <string>

#include "harness.hpp"

using namespace sqatest;

namespace {

class numedit_sections : public host_test {};

struct row {
    const char* value; // DECIMAL(15,2) text, also read as a FLOAT
    const char* pattern;
    const char* expected;
};

const row rows[] = {
    {"1.23", "9,.99", " 1 .23"},       {"0.05", "9,.99", "   .05"},
    {"1.23", "9,.9,9", " 1 .2,3"},     {"0.05", "9,.9,9", "   .0,5"},
    {"1.23", "99,.99", "  1 .23"},     {"-45.67", "99,.99", "-45 .67"},
    {"1.23", "0,.00", " 1 .23"},       {"0.00", "0,.00", " 0 .00"},
    {"1.23", "<9,.99", "1.23"},        {"1.23", ">9,.99", "  1.23"},
    {"1.23", "9,\"x\".99", " 1 x.23"}, {"1.23", "9,.99,", " 1 .23 "},
    {"1.23", ",9.99", "  1.23"},
};

TEST_F(numedit_sections, a_comma_at_a_section_edge_sees_only_its_section)
{
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.value) + " with [" + r.pattern + "]");
        area pat = vc(r.pattern);
        area d = dec(r.value, 15, 2), dres = vc_result(64);
        ASSERT_TRUE(is_value(call(p_f_sqa_fnumedit_d, {&d, &pat}, dres)));
        EXPECT_EQ(vc_text(dres), r.expected) << "DECIMAL";
        area f = flt(std::stod(r.value)), fres = vc_result(64);
        ASSERT_TRUE(is_value(call(p_f_sqa_fnumedit_f, {&f, &pat}, fres)));
        EXPECT_EQ(vc_text(fres), r.expected) << "FLOAT";
    }
}

} // namespace
