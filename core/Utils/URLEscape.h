#pragma once
// The URL escapes: the form escape the backend's query strings use, and the mail-link form of it.

#include <string>

namespace TNCore::Utils {

/// UTF-8 bytes, space as "+", reserved and non-printable bytes as lower-case "%xx".
std::string EscapeURL(const std::string& text);
/// EscapeURL with blanks as "%20" rather than '+': the form mail links need (a literal '+' is
/// already "%2b", so every '+' left is a blank).
std::string EscapeURLForMailLink(const std::string& text);

}  // namespace TNCore::Utils
