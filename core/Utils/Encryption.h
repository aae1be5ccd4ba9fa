#pragma once
// MD5 as text: used for the vendor id, cache names, consent hashes and assert keys.

#include <string>
#include <string_view>

namespace TNCore::Utils {

class Encryption {
public:
    /// MD5 (RFC 1321) of the text's 7-bit ASCII bytes (every character above 127 becomes '?'
    /// first), as 32 upper-case hexadecimal digits.
    static std::string CalculateMD5Hash(std::string_view text);
};

}  // namespace TNCore::Utils
