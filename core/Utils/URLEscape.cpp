#include "core/Utils/URLEscape.h"

#include <string_view>

namespace TNCore::Utils {

std::string EscapeURL(const std::string& text) {
    static constexpr std::string_view RESERVED = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c == ' ') {
            out += '+';
        } else if (c < 0x20 || c > 0x7E ||
                   RESERVED.find(static_cast<char>(c)) != std::string_view::npos) {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string EscapeURLForMailLink(const std::string& text) {
    const std::string escaped = EscapeURL(text);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

}  // namespace TNCore::Utils
