// Character values for the benchmarks, laid out as the entry points take them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sqafn.h"

// A sqa_string (defined and actual length, then the bytes) or sqa_varchar
// (length, then the bytes) laid out from a page boundary plus skew bytes. The
// copies of the C library and of the library take different paths by where
// source and result lie relative to each other (up to 1.7 times apart for
// 16 KB), so every value is placed the same way in every run and form.
struct value_area {
    std::vector<char> storage;
    char* base;
    value_area(const std::string& data, int defined, bool varchar, int skew = 0)
        : storage(size_t(4096 + skew + (varchar ? 2 : 4) +
                         (defined > int(data.size()) ? defined : int(data.size()))),
                  ' ')
    {
        base = storage.data() + (-reinterpret_cast<uintptr_t>(storage.data()) & 4095) + skew;
        auto d = int16_t(defined), a = int16_t(data.size());
        if (!varchar) std::memcpy(base, &d, 2);
        std::memcpy(base + (varchar ? 0 : 2), &a, 2);
        std::memcpy(base + (varchar ? 2 : 4), data.data(), data.size());
    }
    sqa_string* str() { return reinterpret_cast<sqa_string*>(base); }
    sqa_varchar* vc() { return reinterpret_cast<sqa_varchar*>(base); }
};
