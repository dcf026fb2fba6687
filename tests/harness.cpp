/*
 * Turns readable text into the byte layouts the entry points read and turns their output back into
 * text or numbers. A test builds its areas with the builders and passes them to `call`, which runs
 * `prepare`, `write_seed`, the entry point and `finish` in that order. `prepare` must come first
 * because it snapshots the arguments that `write_seed` stores and `finish` compares. `finish`
 * gathers everything into an `outcome`, and the `is_...` predicates judge it, so a damaged guard
 * fails a test even when the values are right. Poison bytes make output that was never written
 * recognisable.
 */
#include "harness.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "call_record.hpp"
#include "sqafn_codec.h"

namespace sqatest {

// Bytes 0A FF give "0A FF": the blank goes in front of every byte but the first. A blank, two
// digits and the terminator fill the four-byte buffer exactly.
std::string hex(const bytes& b)
{
    std::string out;
    char buf[4];
    for (size_t i = 0; i < b.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
        out += buf;
    }
    return out;
}

// Copies text up to a '<' and reads hex from there to the next '>'. A '<' therefore can't stand
// for itself and has to be written as <3C>.
std::string text_bytes(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') {
            out += text[i];
            continue;
        }
        size_t close = text.find('>', i);
        // An unclosed bracket runs to the end of the text, and the outer loop then stops because
        // `i` is set to that end.
        if (close == std::string_view::npos) close = text.size();
        std::string_view hexes = text.substr(i + 1, close - i - 1);
        for (size_t k = 0; k < hexes.size();) {
            if (hexes[k] == ' ') {
                ++k;
                continue;
            }
            // Blanks between pairs are optional, so <8140> and <81 40> give the same two bytes.
            // Something that is not hex makes `std::stoi` throw, which fails the test instead of
            // building a wrong argument.
            out += static_cast<char>(std::stoi(std::string(hexes.substr(k, 2)), nullptr, 16));
            k += 2;
        }
        i = close;
    }
    return out;
}

// Picks the sequence length from the code point's size, then spreads its bits over the bytes, six
// to each continuation byte. U+3042 takes the three-byte branch: 3042 >> 12 is 3, giving E3, the
// middle six bits are 1, giving 81, and the low six are 2, giving 82.
std::string utf8_encode(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Each code other than the two named ones counts as EUC-JP, so 2 and 3 both get that name.
const char* charset_name(unsigned short cs)
{
    return cs == charset_utf8 ? "UTF-8" : cs == charset_sjis ? "Shift_JIS" : "EUC-JP";
}

// Copies the value's bytes as they lie in memory, so the area holds the machine's own byte order.
// T must be trivially copyable for `memcpy` to be valid.
template <class T>
static area scalar(T v)
{
    bytes b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return area(std::move(b));
}

area flt(double v) { return scalar(v); }
area i32(int32_t v) { return scalar(v); }
area raw(bytes b) { return area(std::move(b)); }

// Works on the digits as text, so no binary rounding can creep in. The sign comes from the leading
// character alone: "-0" still gets nibble D, which lets a test build a negative zero.
bytes dec_bytes(std::string_view text, int p, int s, int sign_nibble)
{
    bool neg = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    std::string ip, fp;
    size_t dot = text.find('.');
    ip = std::string(text.substr(0, dot));
    if (dot != std::string_view::npos) fp = std::string(text.substr(dot + 1));
    // Digits of the value at scale s, right-aligned in p digits.
    while (int(fp.size()) < s) fp += '0';
    // Surplus fraction digits are cut, not rounded: "1.239" at scale 2 keeps "23".
    fp.resize(size_t(s));
    std::string digits = ip + fp;
    while (int(digits.size()) < p) digits.insert(digits.begin(), '0');
    // Keeps the rightmost p digits, so an integer part that is too long loses its leading digits.
    // For (5,2), "1.5" becomes "150" and then "00150", while "1234.5" becomes "123450" and then
    // "23450".
    digits = digits.substr(digits.size() - size_t(p));
    // At least one element, so that `data()` points at real storage even when p is 0.
    std::vector<uint8_t> nib(size_t(p > 0 ? p : 1));
    for (int k = 0; k < p; ++k) {
        char c = digits[size_t(k)];
        // Letters A to F become nibbles 10 to 15, which is how a test plants an invalid digit.
        // Other characters count as 0.
        nib[size_t(k)] = (c >= '0' && c <= '9')   ? uint8_t(c - '0')
                         : (c >= 'A' && c <= 'F') ? uint8_t(c - 'A' + 10)
                                                  : 0;
    }
    bytes out(sqa_decimal_size(p));
    sqa_decimal_pack(out.data(), p, s, nib.data(),
                     sign_nibble >= 0 ? unsigned(sign_nibble) : (neg ? 0xDu : 0xCu));
    return out;
}

// Precision and scale are real because the entry point may read them; only the digit bytes are
// poisoned. p digits and the sign nibble need p / 2 + 1 bytes, so p = 5 gives 2 + 3 = 5 bytes in
// all.
area dec_result(int p, int s)
{
    bytes b{uint8_t(p), uint8_t(s)};
    b.resize(size_t(2 + p / 2 + 1), 0xEE);
    return area(std::move(b));
}

// Leading zeros are kept, so expected texts must contain them: (5,2) holding 1.5 reads "001.50".
std::string dec_text(const uint8_t* d)
{
    int p = d[0], s = d[1];
    std::string out;
    if (sqa_decimal_sign(d) == 0xD) out += '-';
    for (int k = 0; k < p; ++k) {
        // With scale 0 this position is never reached and no point appears; with s equal to p the
        // text starts with the point.
        if (k == p - s) out += '.';
        out += sqa_nibble_char(sqa_decimal_digit(d, k));
    }
    return out;
}

unsigned dec_sign(const uint8_t* d) { return sqa_decimal_sign(d); }

// Collects hex digits two to a byte and skips every other character, so the separators in dates
// and times have no effect: "2024-03-09" becomes 20 24 03 09.
static bytes packed_from_text(std::string_view text, size_t n)
{
    bytes b;
    unsigned hi = 0;
    bool have_hi = false;
    for (char c : text) {
        unsigned v;
        if (c >= '0' && c <= '9')
            v = unsigned(c - '0');
        else if (c >= 'A' && c <= 'F')
            v = unsigned(c - 'A' + 10);
        else
            continue;
        if (have_hi) {
            b.push_back(uint8_t((hi << 4) | v));
            have_hi = false;
        } else {
            hi = v;
            have_hi = true;
        }
    }
    // Forces the size to n: short text is filled with zero bytes, long text is cut, and an
    // unpaired last digit is dropped.
    b.resize(n, 0);
    return b;
}

area date(std::string_view text) { return area(packed_from_text(text, 4)); }
area time(std::string_view text) { return area(packed_from_text(text, 3)); }

std::string date_text(const uint8_t* p)
{
    // Exactly the ten characters of the text with no room for a terminator, so the string is built
    // with an explicit size. `time_text` does the same with eight.
    char t[10];
    sqa_date_to_text(reinterpret_cast<const sqa_date*>(p), t);
    return std::string(t, sizeof t);
}
std::string time_text(const uint8_t* p)
{
    char t[8];
    sqa_time_to_text(reinterpret_cast<const sqa_time*>(p), t);
    return std::string(t, sizeof t);
}

// Appends a 16-bit field. The vector grows first because growing may move its storage, and the
// address must be taken afterwards.
static void put16(bytes& b, int16_t v)
{
    b.resize(b.size() + 2);
    sqa_store16(b.data() + b.size() - 2, v);
}

area str_head(int16_t defined, int16_t actual, std::string_view data)
{
    bytes b;
    put16(b, defined);
    put16(b, actual);
    b.insert(b.end(), data.begin(), data.end());
    return area(std::move(b));
}

// `str("ab", 5)` gives defined length 5, actual length 2, the bytes "ab" and three bytes of DD.
// Data longer than `defined` is not cut, so the actual length then exceeds the defined one.
area str(std::string_view data, int defined)
{
    int d = defined < 0 ? int(data.size()) : defined;
    bytes b;
    put16(b, int16_t(d));
    put16(b, int16_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The rest of the defined length exists but holds no value.
    if (int(data.size()) < d) b.resize(size_t(4 + d), 0xDD);
    return area(std::move(b));
}

area vc_head(int16_t length, std::string_view data)
{
    bytes b;
    put16(b, length);
    b.insert(b.end(), data.begin(), data.end());
    return area(std::move(b));
}

area vc(std::string_view data) { return vc_head(int16_t(data.size()), data); }

// The actual length starts as 7777 hex, or 30583. If the entry point never sets it, `str_text`
// reports a bad length for any smaller capacity instead of returning poison as text.
area str_result(int defined)
{
    bytes b;
    put16(b, int16_t(defined));
    put16(b, int16_t(0x7777));
    b.resize(size_t(4 + (defined > 0 ? defined : 0)), 0xEE);
    return area(std::move(b));
}

area vc_result(int capacity)
{
    bytes b;
    put16(b, int16_t(0x7777));
    b.resize(size_t(2 + capacity), 0xEE);
    return area(std::move(b));
}

// Checks the length against the area before reading, so a wrong length shows up as readable text
// in the failed comparison and not as a read outside the buffer.
std::string str_text(const area& a)
{
    int16_t actual;
    std::memcpy(&actual, a.data() + 2, 2);
    if (actual < 0 || size_t(actual) + 4 > a.size())
        return "<bad actual length " + std::to_string(actual) + ">";
    return std::string(reinterpret_cast<const char*>(a.data() + 4), size_t(actual));
}

// The length is read unsigned, so a stored -1 counts as 65535 and is reported as bad unless the
// area is really that large.
std::string vc_text(const area& a)
{
    uint16_t len;
    std::memcpy(&len, a.data(), 2);
    if (size_t(len) + 2 > a.size()) return "<bad length " + std::to_string(len) + ">";
    return std::string(reinterpret_cast<const char*>(a.data() + 2), size_t(len));
}

// Copied out because the bytes in the area need not be aligned for a double.
double as_double(const area& a)
{
    double v;
    std::memcpy(&v, a.data(), sizeof v);
    return v;
}

int32_t as_int(const area& a)
{
    int32_t v;
    std::memcpy(&v, a.data(), sizeof v);
    return v;
}

// The message's size is printed too, which makes trailing blanks visible.
std::ostream& operator<<(std::ostream& os, const outcome& o)
{
    os << "{ind " << o.ind << ", state \"" << o.state << "\", message ";
    if (o.message)
        os << '"' << *o.message << "\" (" << o.message->size() << ")";
    else
        os << "untouched";
    for (const auto& f : o.faults) os << ", FAULT: " << f;
    return os << '}';
}

namespace detail {

// Keeps pointers to the caller's areas, not copies, so those must outlive the call. Indicators
// that were left out become 0, and surplus ones are dropped.
void prepare(call_areas& c, std::initializer_list<area*> args, area& result,
             std::vector<sqa_ind> inds)
{
    c.args.assign(args.begin(), args.end());
    c.result = &result;
    inds.resize(c.args.size(), 0);
    for (sqa_ind v : inds) {
        bytes b(2);
        std::memcpy(b.data(), &v, 2);
        c.inds.emplace_back(std::move(b));
    }
    for (area* a : c.args) c.arg_before.push_back(a->content());
}

// Must run before the entry point is called, since it saves the result area as the callee will
// find it.
void write_seed(void* fn, const call_areas& c)
{
    // Read once per process; setting the variable after the first call has no effect.
    static const char* dir = std::getenv("SQAFN_SEED_DIR");
    if (!dir || !*dir) return;
    // The entry whose address in the library is fn.
    static void* const* address = [] {
        static void* all[entry_count];
        for (int i = 0; i < entry_count; ++i) all[i] = entry_address(entries[i]);
        return all;
    }();
    int index = 0;
    while (index < entry_count && address[index] != fn) ++index;
    // A function that is not in the entry table is called as usual but leaves no seed.
    if (index == entry_count) return;
    // The first calls of each entry point per test program are seed enough;
    // the randomised tests would otherwise write hundreds of thousands.
    static int written[entry_count];
    if (++written[index] > 48) return;
    call_record r;
    r.entry_no = index;
    r.settings.leap_seconds = zr10[SQA_CONFIG_LEAP_SECONDS] == 'Y';
    std::memcpy(&r.settings.charset, zr10 + SQA_CONFIG_SERVER_CHARSET, 2);
    for (size_t i = 0; i < c.inds.size(); ++i) {
        sqa_ind v;
        std::memcpy(&v, c.inds[i].data(), 2);
        // Bit i stands for argument i, so indicators 0 and -1 give mask 2.
        if (v < 0) r.null_mask = uint8_t(r.null_mask | (1u << i));
    }
    // Arguments come first and the result area last.
    for (size_t i = 0; i < c.args.size(); ++i)
        r.areas.emplace_back(c.arg_before[i].begin(), c.arg_before[i].end());
    bytes res = c.result->content();
    r.areas.emplace_back(res.begin(), res.end());
    std::string data = r.serialize();
    // Equal calls get the same file name, so repeats overwrite one file instead of piling up.
    uint64_t h = 1469598103934665603ull; // FNV-1a names equal calls alike
    for (unsigned char ch : data) h = (h ^ ch) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "-%016llx", static_cast<unsigned long long>(h));
    std::ofstream(std::string(dir) + "/" + entries[index].stem + name, std::ios::binary) << data;
}

// Faults are collected, not thrown, so one run reports all the damage it finds.
outcome finish(call_areas& c)
{
    outcome o;
    std::memcpy(&o.ind, c.result_ind.data(), 2);
    o.state.assign(reinterpret_cast<const char*>(c.state.data()), 5);
    bytes msg = c.message.content();
    // An area still full of poison means no message was written. A message of length 0 does change
    // the area and therefore counts as present, which `is_value` rejects.
    if (msg != bytes(sizeof(sqa_message), 0xEE)) {
        uint16_t len;
        std::memcpy(&len, msg.data(), 2);
        if (len > SQA_MESSAGE_MAX) {
            o.faults.push_back("message length " + std::to_string(len) + " above 70");
            // Limits the copy below to the largest legal text after the bad length has been
            // recorded.
            len = SQA_MESSAGE_MAX;
        }
        o.message = std::string(reinterpret_cast<const char*>(msg.data() + 2), len);
        // Nothing may be written behind the counted text.
        for (size_t i = 2 + len; i < msg.size(); ++i)
            if (msg[i] != 0xEE) {
                o.faults.push_back("message area written past its length");
                break;
            }
    }
    for (size_t i = 0; i < c.args.size(); ++i) {
        if (!c.args[i]->guards_intact())
            o.faults.push_back("guard of argument " + std::to_string(i + 1) + " changed");
        if (c.args[i]->content() != c.arg_before[i])
            o.faults.push_back("argument " + std::to_string(i + 1) + " was written");
    }
    if (!c.result->guards_intact()) o.faults.push_back("guard of the result area changed");
    for (size_t i = 0; i < c.inds.size(); ++i)
        if (!c.inds[i].guards_intact())
            o.faults.push_back("guard of indicator " + std::to_string(i + 1) + " changed");
    if (!c.result_ind.guards_intact()) o.faults.push_back("guard of the result indicator changed");
    if (!c.state.guards_intact()) o.faults.push_back("guard of the SQLSTATE changed");
    if (!c.message.guards_intact()) o.faults.push_back("guard of the message area changed");
    return o;
}

} // namespace detail

// Joins the predicate's own condition with the absence of faults, so no caller can forget the
// guards.
static ::testing::AssertionResult check(const outcome& o, bool ok)
{
    if (ok && o.faults.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << o;
}

::testing::AssertionResult is_value(const outcome& o)
{
    return check(o, o.ind == 0 && o.state == "00000" && !o.message);
}

::testing::AssertionResult is_null(const outcome& o, sqa_ind expected)
{
    return check(o, o.ind == expected && o.state == "00000" && !o.message);
}

::testing::AssertionResult is_failure(const outcome& o, std::string_view message,
                                      sqa_ind expected_ind)
{
    bool ok = o.ind == expected_ind && o.state == "38000" && o.message && *o.message == message;
    auto r = check(o, ok);
    // Added only when the values differ; if just a fault caused the failure, the outcome's text
    // already names it.
    if (!ok)
        r << " expected ind " << expected_ind << " and \"" << message << "\" (" << message.size()
          << ")";
    return r;
}

::testing::AssertionResult is_untouched_state(const outcome& o, sqa_ind expected_ind)
{
    return check(o, o.ind == expected_ind && o.state == "?????" && !o.message);
}

} // namespace sqatest
