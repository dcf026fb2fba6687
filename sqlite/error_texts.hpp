// The error texts a call through the SQLite extension may give: one of the
// library's five messages about the function ("Domain error in function ACOS",
// "Invalid value of 2nd argument for function LEFTSTR", possibly followed by
// a qualifier such as " with DECIMAL"), or one of the extension's own, which
// start with the function's name ("DAYNAME: argument 1 is not a date ...").
#pragma once

#include <string_view>

namespace sqafn_sqlite {

inline bool is_library_message(std::string_view text, std::string_view sql)
{
    static constexpr std::string_view heads[] = {
        "Invalid value of 1st argument for function ",
        "Invalid value of 2nd argument for function ",
        "Invalid value of 3rd argument for function ",
        "Invalid value of 4th argument for function ",
        "Domain error in function ",
        "Overflow error in function ",
        "Result data too long for returned data type in function ",
        "Division by zero in function ",
    };
    for (std::string_view head : heads) {
        if (text.substr(0, head.size()) != head) continue;
        std::string_view rest = text.substr(head.size());
        if (rest.substr(0, sql.size()) != sql) return false;
        rest.remove_prefix(sql.size());
        return rest.empty() || rest[0] == ' ';
    }
    return false;
}

inline bool is_extension_message(std::string_view text, std::string_view sql)
{
    return text.size() > sql.size() + 2 && text.substr(0, sql.size()) == sql &&
           text.substr(sql.size(), 2) == ": ";
}

inline bool is_known_error(std::string_view text, std::string_view sql)
{
    return is_library_message(text, sql) || is_extension_message(text, sql);
}

} // namespace sqafn_sqlite
