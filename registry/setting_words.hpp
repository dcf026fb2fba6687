// The words of sqafn_config(key [, value]) in the SQLite and DuckDB front
// ends: the three settings, the values each takes, how a key or value the user
// gives is matched (by its full length, in any case of its ASCII letters, as
// SQLite compares the names and values of PRAGMAs), and the texts and messages
// the function gives. Each front end keeps the values where its engine wants
// them; this is what both read and show them by.
#pragma once

#include <string>
#include <string_view>

#include "sqafn_host.h"

namespace sqafn_registry {

// The host reads every server character set code but UTF-8's and Shift_JIS's
// as EUC-JP; this one is shown as it.
constexpr int charset_eucjp = 3;

enum class setting_key { overflow, leap_seconds, charset };

struct setting_choice {
    std::string_view name;
    int value;
};

struct setting_word {
    setting_key key;
    std::string_view name;
    setting_choice choices[3];
    int count;
};

// The settings and their values, in the order the messages list them; a code
// shows as the choice that has it, a code no choice has as the last choice.
inline constexpr setting_word setting_words[] = {
    {setting_key::overflow, "overflow", {{"error", 1}, {"null", 0}}, 2},
    {setting_key::leap_seconds, "leap_seconds", {{"on", 1}, {"off", 0}}, 2},
    {setting_key::charset,
     "charset",
     {{"utf8", SQA_CHARSET_UTF8}, {"sjis", SQA_CHARSET_SJIS}, {"eucjp", charset_eucjp}},
     3},
};

// Whether two texts are the same but for the case of ASCII letters (whatever
// locale the program has set).
inline bool same_words(std::string_view a, std::string_view b)
{
    auto folded = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

// At most a short prefix of a text the user gave, in quotes, cut between
// UTF-8 characters and with control characters shown as '?', for a message.
inline std::string quoted_prefix(std::string_view t)
{
    constexpr size_t most = 32;
    std::string out = "'";
    size_t n = t.size() <= most ? t.size() : most;
    while (n < t.size() && n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
    for (size_t i = 0; i < n; ++i) out += static_cast<unsigned char>(t[i]) < 0x20 ? '?' : t[i];
    out += n < t.size() ? "'..." : "'";
    return out;
}

inline std::string_view choice_name(const setting_word& w, int value)
{
    for (int i = 0; i < w.count; ++i)
        if (w.choices[i].value == value) return w.choices[i].name;
    return w.choices[w.count - 1].name;
}

// A setting's value in S, a front end's settings with the members
// overflow_error, leap_seconds and charset (plain or atomic), and a change of it.
template <class S> int setting_value(const S& s, setting_key k)
{
    return k == setting_key::overflow       ? int(s.overflow_error)
           : k == setting_key::leap_seconds ? int(s.leap_seconds)
                                            : int(s.charset);
}

template <class S> void set_setting(S& s, setting_key k, int v)
{
    if (k == setting_key::overflow) s.overflow_error = v != 0;
    if (k == setting_key::leap_seconds) s.leap_seconds = v != 0;
    if (k == setting_key::charset) s.charset = static_cast<unsigned short>(v);
}

// All settings as text: overflow=error, leap_seconds=off, charset=utf8.
template <class S> std::string describe_settings(const S& s)
{
    std::string t;
    for (const setting_word& w : setting_words) {
        if (!t.empty()) t += ", ";
        t.append(w.name).append("=").append(choice_name(w, setting_value(s, w.key)));
    }
    return t;
}

// sqafn_config with argc arguments on the settings s: none shows them all,
// a key reads one, a key and a value set it. True with the text to give, or
// false with the message ("sqafn_config: ...") when the key or the value is
// not one of the words.
template <class S>
bool configure_setting(S& s, int argc, std::string_view key, std::string_view value,
                       std::string& text)
{
    if (argc == 0) {
        text = describe_settings(s);
        return true;
    }
    const setting_word* w = nullptr;
    for (const setting_word& candidate : setting_words)
        if (same_words(candidate.name, key)) w = &candidate;
    if (!w) {
        text = "sqafn_config: unknown setting " + quoted_prefix(key) + " (";
        for (const setting_word& known : setting_words)
            text.append(&known == setting_words ? "" : ", ").append(known.name);
        text += ")";
        return false;
    }
    if (argc > 1) {
        const setting_choice* c = nullptr;
        for (int i = 0; i < w->count && !c; ++i)
            if (same_words(w->choices[i].name, value)) c = &w->choices[i];
        if (!c) {
            // "sqafn_config: charset is 'utf8', 'sjis' or 'eucjp'"
            text = "sqafn_config: " + std::string(w->name) + " is ";
            for (int i = 0; i < w->count; ++i)
                text.append(i == 0 ? "'" : i + 1 == w->count ? " or '" : ", '")
                    .append(w->choices[i].name)
                    .append("'");
            return false;
        }
        set_setting(s, w->key, c->value);
    }
    text = std::string(choice_name(*w, setting_value(s, w->key)));
    return true;
}

} // namespace sqafn_registry
