#pragma once
// The consent data asset: what the consent pop-up shows (title, paragraphs with their links, the
// revocation texts) and the version of the consent it asks for. Answers are stored per version,
// so a new version counts as a new, unanswered consent. Kept as a JSON text resource
// ("Configs/GDPRData") that the start-up scene's GDPRInterface names.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TNGDPR {

struct GDPRData {
    /// One paragraph of the pop-up and the link shown under it; an empty key leaves its part out.
    struct BodyLink {
        std::string bodyKey;
        std::string linkKey;
        std::string link;
    };

    std::string revokeConsentIosKey;
    std::string revokeConsentAndroidKey;
    std::string titleKey;
    std::string footerKey;
    std::vector<BodyLink> bodyLinks;
    /// The id of the consent the pop-up asks for.
    std::string version;
    std::string acceptButton;
    std::string privacyPolicyVersion;

    /// Loads the asset from a text resource; none (with the reason logged) when it is missing or
    /// is not a JSON object of the asset's form.
    static std::shared_ptr<const GDPRData> Load(const std::string& resourcePath);
    /// The same from the text itself; `error` gets the reason of a none.
    static std::shared_ptr<const GDPRData> FromText(std::string_view text, std::string& error);
};

}  // namespace TNGDPR
