#pragma once
// Coin amounts as the game shows them: "$" and the whole amount with thousands separators
// ("$1,234,567"); fractions round half away from zero. Not-a-number shows as "$NaN" and the
// infinities as "$Infinity" / "$-Infinity".

#include <cstdint>
#include <string>

class MoneyHelper {
public:
    static constexpr const char* STRING_PREFIX = "$";
    static constexpr const char* STRING_FORMAT = "#,##0";

    static std::string Format(std::int64_t amount);
    static std::string Format(std::int32_t amount);
    static std::string Format(float amount);
    static std::string Format(double amount);
};
