// The lines of the example files gen_reference writes, for the programs that
// run them: fields separated by tabs, and an example's settings
// ("overflow=null,leap_seconds=on") as the sqafn_config calls that make them,
// which SQLite and DuckDB take alike.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace sqafn_docs {

inline std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string f;
    while (std::getline(in, f, '\t')) out.push_back(f);
    if (!line.empty() && line.back() == '\t') out.push_back("");
    return out;
}

inline std::vector<std::string> setting_calls(const std::string& with)
{
    std::vector<std::string> out;
    std::stringstream in(with);
    std::string one;
    while (std::getline(in, one, ',')) {
        size_t eq = one.find('=');
        out.push_back("SELECT sqafn_config('" + one.substr(0, eq) + "', '" + one.substr(eq + 1) +
                      "')");
    }
    return out;
}

} // namespace sqafn_docs
