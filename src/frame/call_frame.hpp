// The frame every entry point runs around its work: result indicator and
// SQLSTATE first, the null test, and the five failure messages. The overflow
// policy of the host is asked only when an overflow has actually happened.
#pragma once

#include <cstring>
#include <string_view>

#include "sqafn.h"
#include "sqafn_host.h"

namespace sqafn {

class call_frame {
public:
    // Writes the success state: result indicator 0 and SQLSTATE "00000".
    call_frame(sqa_ind* result_ind, char* sqlstate, sqa_message* message,
               std::string_view function_name) noexcept
        : ind_(result_ind), state_(sqlstate), message_(message), name_(function_name)
    {
        *ind_ = SQA_IND_VALUE;
        std::memcpy(state_, "00000", 5);
    }

    // True (and the result made null) when any argument indicator is negative.
    template <class... Ind>
    bool any_null(const Ind*... arg_inds) noexcept
    {
        if (((*arg_inds < 0) || ...)) {
            *ind_ = SQA_IND_NULL;
            return true;
        }
        return false;
    }

    void set_null() noexcept { *ind_ = SQA_IND_NULL; }
    sqa_ind* result_indicator() const noexcept { return ind_; }

    // "Invalid value of Nth argument for function NAME"; ordinal is 1 to 4.
    void invalid_argument(int ordinal) noexcept { invalid_argument(ordinal, name_); }
    // The same with a refined function name (STRTONUM names its target type).
    void invalid_argument(int ordinal, std::string_view name) noexcept;

    void domain_error() noexcept { fail("Domain error in function ", name_); }
    void too_long() noexcept
    {
        fail("Result data too long for returned data type in function ", name_);
    }

    // An overflow happened: asks the host once. As an error, the result
    // indicator becomes -1 when null_on_error is set and stays 0 otherwise; as
    // no error, the result is the overflow null -4 and SQLSTATE stays "00000".
    void overflow(bool null_on_error = false) noexcept
    {
        report_policy("Overflow error in function ", null_on_error);
    }

    // POWER's zero base with a negative exponent: the same policy, its own text.
    void division_by_zero(bool null_on_error = false) noexcept
    {
        report_policy("Division by zero in function ", null_on_error);
    }

private:
    void report_policy(std::string_view text, bool null_on_error) noexcept
    {
        if (rq_sfn_overflow_error() != 0) {
            if (null_on_error) *ind_ = SQA_IND_NULL;
            fail(text, name_);
        } else {
            *ind_ = SQA_IND_OVERFLOW_NULL;
        }
    }

    void fail(std::string_view text, std::string_view name) noexcept;

    sqa_ind* ind_;
    char* state_;
    sqa_message* message_;
    std::string_view name_;
};

inline void call_frame::fail(std::string_view text, std::string_view name) noexcept
{
    std::memcpy(state_, "38000", 5);
    size_t n = 0;
    auto put = [&](std::string_view piece) {
        size_t room = SQA_MESSAGE_MAX - n;
        size_t k = piece.size() < room ? piece.size() : room;
        std::memcpy(message_->text + n, piece.data(), k);
        n += k;
    };
    put(text);
    put(name);
    message_->length = static_cast<uint16_t>(n);
}

inline void call_frame::invalid_argument(int ordinal, std::string_view name) noexcept
{
    static constexpr std::string_view texts[] = {
        "Invalid value of 1st argument for function ",
        "Invalid value of 2nd argument for function ",
        "Invalid value of 3rd argument for function ",
        "Invalid value of 4th argument for function ",
    };
    int i = ordinal < 1 ? 0 : ordinal > 4 ? 3 : ordinal - 1;
    fail(texts[i], name);
}

} // namespace sqafn
