/*
 * Builds a pair of 256-byte lookup tables at compile time and hands out pointers to them. Fixed
 * pairs, digits and capital letters claim their codes first, katakana then take free EBCDIK codes,
 * and what remains gets a substitute. Both directions are filled from the same pairs, so a paired
 * byte survives a round trip.
 */
#include "ebcdik_table.hpp"

#include <array>

namespace sqahost {
namespace {

// The index is the source code and the element the target code.
struct tables {
    std::array<unsigned char, 256> to_server{};
    std::array<unsigned char, 256> to_ebcdik{};
};

constexpr unsigned char ascii_substitute = 0x1A;
constexpr unsigned char ebcdik_substitute = 0x3F;

// Fixed places: ASCII code, EBCDIK code.
constexpr unsigned char fixed[][2] = {
    // blank and punctuation
    {' ', 0x40},
    {'.', 0x4B},
    {'<', 0x4C},
    {'(', 0x4D},
    {'+', 0x4E},
    {'|', 0x4F},
    {'&', 0x50},
    {'!', 0x5A},
    {'$', 0x5B},
    {'*', 0x5C},
    {')', 0x5D},
    {';', 0x5E},
    {'^', 0x5F},
    {'-', 0x60},
    {'/', 0x61},
    {']', 0x6A},
    {',', 0x6B},
    {'%', 0x6C},
    {'_', 0x6D},
    {'>', 0x6E},
    {'?', 0x6F},
    {'`', 0x79},
    {':', 0x7A},
    {'#', 0x7B},
    {'@', 0x7C},
    {'\'', 0x7D},
    {'=', 0x7E},
    {'"', 0x7F},
    {'[', 0x4A},
    {'~', 0xA1},
    {'{', 0xC0},
    {'}', 0xD0},
    {'\\', 0xE0},
    // lower-case letters, with e at 0x65
    {'a', 0x59},
    {'b', 0x62},
    {'c', 0x63},
    {'d', 0x64},
    {'e', 0x65},
    {'f', 0x66},
    {'g', 0x67},
    {'h', 0x68},
    {'i', 0x69},
    {'j', 0x70},
    {'k', 0x71},
    {'l', 0x72},
    {'m', 0x73},
    {'n', 0x74},
    {'o', 0x75},
    {'p', 0x76},
    {'q', 0x77},
    {'r', 0x78},
    {'s', 0x80},
    {'t', 0x8B},
    {'u', 0x9B},
    {'v', 0x9C},
    {'w', 0xA0},
    {'x', 0xAB},
    {'y', 0xB0},
    {'z', 0xB1},
    // controls kept where both codes agree on them
    {0x00, 0x00},
    {0x01, 0x01},
    {0x02, 0x02},
    {0x03, 0x03},
    {0x7F, 0x07},
    {0x09, 0x05},
    {0x0A, 0x25},
    {0x0D, 0x0D},
    {0x1A, 0x3F},
};

constexpr tables build()
{
    tables t{};
    // A zero element cannot mark a free place, because 0x00 is itself paired with 0x00; these
    // flags do.
    std::array<bool, 256> ascii_used{}, ebcdik_used{};
    auto bind = [&](unsigned a, unsigned e) {
        t.to_ebcdik[a] = static_cast<unsigned char>(e);
        t.to_server[e] = static_cast<unsigned char>(a);
        ascii_used[a] = ebcdik_used[e] = true;
    };
    for (auto& f : fixed) bind(f[0], f[1]);
    for (unsigned d = 0; d < 10; ++d) bind('0' + d, 0xF0 + d);
    // The capitals lie in three separate runs, and S starts at 0xE2, not 0xE1.
    for (unsigned i = 0; i < 9; ++i) bind('A' + i, 0xC1 + i);
    for (unsigned i = 0; i < 9; ++i) bind('J' + i, 0xD1 + i);
    for (unsigned i = 0; i < 8; ++i) bind('S' + i, 0xE2 + i);
    // Katakana (JIS X 0201, 0xA1 to 0xDF) fill the free graphic EBCDIK codes in order.
    unsigned e = 0x41;
    // This must follow the other bindings, or katakana would take their codes. 0xA1 to 0xA9 get
    // 0x41 to 0x49; 0x4A to 0x50 are taken, so 0xAA gets 0x51. The last, 0xDF, lands on 0xB6.
    for (unsigned k = 0xA1; k <= 0xDF; ++k) {
        while (ebcdik_used[e]) ++e;
        // Binding marks e as used, which moves the search on for the next character.
        bind(k, e);
    }
    for (unsigned i = 0; i < 256; ++i) {
        // Server byte 0x80 has no pair, so it becomes 0x3F, which converts back to 0x1A and not to
        // 0x80.
        if (!ascii_used[i]) t.to_ebcdik[i] = ebcdik_substitute;
        if (!ebcdik_used[i]) t.to_server[i] = ascii_substitute;
    }
    return t;
}

constexpr tables table = build();

} // namespace

// The pointer refers to static storage, so it stays valid and is not freed. Index it with an
// unsigned char, since a negative char would read before the table.
const unsigned char* ebcdik_to_server() { return table.to_server.data(); }
const unsigned char* server_to_ebcdik() { return table.to_ebcdik.data(); }

} // namespace sqahost
