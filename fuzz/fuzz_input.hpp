// The input of a libFuzzer target read as the values it makes: a byte, a
// word or a run of bytes at a time, zeros once it is used up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sqafn_fuzz {

class reader {
public:
    reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool empty() const { return p_ == end_; }
    unsigned byte() { return p_ < end_ ? *p_++ : 0; }
    uint64_t word()
    {
        uint64_t w = 0;
        for (int i = 0; i < 8; ++i) w = w << 8 | byte();
        return w;
    }
    std::string bytes(size_t n)
    {
        n = n < size_t(end_ - p_) ? n : size_t(end_ - p_);
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    // A length: mostly short, sometimes past the widest column of 32767 bytes.
    size_t length()
    {
        unsigned b = byte();
        return b < 250 ? b % 64 : (b == 255 ? 33000 : 200 * (b - 249));
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// n decimal digits.
inline std::string digits(reader& in, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += char('0' + in.byte() % 10);
    return s;
}

} // namespace sqafn_fuzz
