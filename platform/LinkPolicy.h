#pragma once
// Which links the game may hand to the system: only web pages, mail and the store.

#include <string>

namespace Platform {

class LinkPolicy {
public:
    /// True for http:// and https:// links, mailto: links and the store's market:// links
    /// (schemes without case). False for an empty link, any other scheme, or a link holding
    /// white space or control characters. A mailto: link's query may hold only subject, body,
    /// cc and bcc fields.
    static bool IsAllowed(const std::string& url);
    /// True when the query of a mailto: link (the text after "mailto:") names only subject,
    /// body, cc and bcc (without case), each as name=value; true without a query.
    static bool MailQueryIsAllowed(const std::string& mailto);
    /// The scheme in lower case ("https"), empty when the link has none.
    static std::string SchemeOf(const std::string& url);
};

}  // namespace Platform
