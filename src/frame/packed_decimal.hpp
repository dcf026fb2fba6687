// Views of packed decimal digits: digit k, the sign nibble, and the filler
// nibble of an even precision, so that no routine counts nibble offsets by hand.
#pragma once

#include <cstdint>

#include "sqafn_layouts.h"

namespace sqafn {

inline constexpr unsigned sign_negative = 0xD;
inline constexpr unsigned sign_positive = 0xC;

// Bytes of packed digits and sign for a precision: p / 2 + 1.
constexpr int packed_length(int precision) noexcept { return precision / 2 + 1; }

// A run of packed digits of a given precision. Digit 0 is the most significant.
// An even precision has a leading filler nibble that is no digit position.
template <class Byte>
class basic_packed_digits {
public:
    constexpr basic_packed_digits(Byte* bytes, int precision) noexcept
        : bytes_(bytes), precision_(precision < 0 ? 0 : precision)
    {
    }

    constexpr int precision() const noexcept { return precision_; }
    constexpr int byte_length() const noexcept { return packed_length(precision_); }
    constexpr Byte* bytes() const noexcept { return bytes_; }

    // Nibble index of digit k counted from the high nibble of the first byte.
    constexpr int nibble_of(int k) const noexcept { return k + ((precision_ & 1) ? 0 : 1); }

    constexpr unsigned nibble(int i) const noexcept
    {
        unsigned b = bytes_[i >> 1];
        return (i & 1) ? (b & 0x0F) : (b >> 4);
    }

    constexpr unsigned digit(int k) const noexcept { return nibble(nibble_of(k)); }

    constexpr unsigned sign() const noexcept { return bytes_[byte_length() - 1] & 0x0F; }
    constexpr bool negative() const noexcept { return sign() == sign_negative; }

    constexpr void set_nibble(int i, unsigned v) const noexcept
    {
        Byte& b = bytes_[i >> 1];
        b = (i & 1) ? static_cast<Byte>((b & 0xF0) | (v & 0x0F))
                    : static_cast<Byte>((b & 0x0F) | ((v & 0x0F) << 4));
    }
    constexpr void set_digit(int k, unsigned v) const noexcept { set_nibble(nibble_of(k), v); }
    constexpr void set_sign(unsigned s) const noexcept { set_nibble(2 * byte_length() - 1, s); }

private:
    Byte* bytes_;
    int precision_;
};

using packed_digits = basic_packed_digits<uint8_t>;
using const_packed_digits = basic_packed_digits<const uint8_t>;

// A sqa_decimal seen through its head. A scale above the precision is read as
// the precision (all digits are fraction), so no routine steps outside the
// precision / 2 + 1 bytes that the head describes.
template <class Decimal, class Byte>
class basic_decimal_view : public basic_packed_digits<Byte> {
public:
    explicit constexpr basic_decimal_view(Decimal* d) noexcept
        : basic_packed_digits<Byte>(d->digits, d->precision),
          scale_(d->scale > d->precision ? d->precision : d->scale)
    {
    }
    constexpr int scale() const noexcept { return scale_; }
    constexpr int integer_digits() const noexcept { return this->precision() - scale_; }

private:
    int scale_;
};

using decimal_view = basic_decimal_view<sqa_decimal, uint8_t>;
using const_decimal_view = basic_decimal_view<const sqa_decimal, const uint8_t>;

} // namespace sqafn
