/*
 * Decides whether a link may leave the game by accepting a few forms and refusing everything else.
 * IsAllowed screens the characters first, then applies the rule of the scheme found by SchemeOf to
 * the text after the colon; mail links go on to MailQueryIsAllowed. No state is kept, so the
 * functions may be called in any order.
 */
#include "platform/LinkPolicy.h"

#include <algorithm>
#include <cctype>

namespace Platform {

std::string LinkPolicy::SchemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." )
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
    for (char& c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(u));
    }
    return scheme;
}

bool LinkPolicy::IsAllowed(const std::string& url) {
    if (url.empty()) return false;
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
    if (!clean) return false;
    const std::string scheme = SchemeOf(url);
    const std::string rest = url.substr(scheme.size() + (scheme.empty() ? 0 : 1));
    if (scheme == "http" || scheme == "https" || scheme == "market") {
        return rest.size() > 2 && rest.compare(0, 2, "//") == 0;
    }
    if (scheme == "mailto") return !rest.empty() && MailQueryIsAllowed(rest);
    return false;
}

bool LinkPolicy::MailQueryIsAllowed(const std::string& mailto) {
    // Other header fields (to, from, in-reply-to, attach, or any a mail program invents) would
    // let a link add recipients or files the player never sees in the text.
    const auto question = mailto.find('?');
    if (question == std::string::npos) return true;
    const std::string query = mailto.substr(question + 1);
    std::size_t start = 0;
    // The <= admits an empty last field: in "body=a&" start becomes 7, the query's size, the empty
    // field is passed over, and start = 8 ends the loop.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string field = query.substr(start, end - start);
        if (!field.empty()) {
            const auto equals = field.find('=');
            std::string name = field.substr(0, equals);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // Without an equals sign the name is the whole field, so a bare "subject" is refused
            // although the name is listed.
            if (equals == std::string::npos ||
                (name != "subject" && name != "body" && name != "cc" && name != "bcc")) {
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

}  // namespace Platform
