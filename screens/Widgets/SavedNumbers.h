#pragma once
// Whole numbers in the plain preferences store, read so that a value of the wrong kind (a text
// where a number belongs, a number written as text that is not one) gives the default and a
// warning naming the key, instead of a silent zero.

#include <cstdint>
#include <string_view>

namespace TNGameplay {

class SavedNumbers {
public:
    /// A 32-bit integer preference; the default when missing or not a whole number.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    /// A 64-bit amount kept as decimal text; the default when missing or not a decimal number.
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
};

}  // namespace TNGameplay
