#pragma once
// House ads of the publisher's games as the backend sends them: the ads (hits of the
// cross-promotion answer, in display order) and the places they show in (its helper objects),
// plus the typed reader of a place's free-form parameters.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Utils/JsonValue.h"
#include "settings/ServerObjectDocument.h"

namespace TNServer::Requests {

/// One house ad (object type "cross_promotion_ad").
class CrossPromotionAd : public ServerObjectDocument {
public:
    /// Object id of the location record this ad belongs to.
    Text locationId;
    Text name;
    std::int32_t adIndex = 0;
    Text videoUrl;
    /// Extra plays before the rotation moves on; negative repeats without end.
    std::int32_t loopCount = 0;
    /// "empty" marks a pause that shows nothing for `timer`.
    Text status;
    Text actionUrl;
    Text backupImageUrl;
    /// Milliseconds the backup image (or the pause) stays.
    std::int64_t timer = 0;

    void AddMappings() override;
};

/// One place house ads show in (object type "cross_promotion_location").
class CrossPromotionLocationInfo : public ServerObjectDocument {
public:
    Text name;
    bool mute = false;
    bool showAds = false;
    bool dailyReset = false;
    std::optional<TNCore::Utils::JsonTable> customSettings;

    void AddMappings() override;
};

class CrossPromotionLocationExtension {
public:
    /// The parameter `key` of the location's "custom_settings" as T, or `fallback` when there is
    /// no table, no such key, a null, or a value of another kind. int takes only a JSON number
    /// read as a 32-bit integer, bool only true or false, std::string only text.
    template <class T>
    static T GetParam(const CrossPromotionLocationInfo* record, std::string_view key, T fallback) {
        if (!record || !record->customSettings) return fallback;
        const TNCore::Utils::JsonValue* value = record->customSettings->Find(key);
        if (!value || value->IsAbsent()) return fallback;
        if constexpr (std::is_same_v<T, std::int32_t>) {
            if (const auto* v = value->GetInt()) return *v;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (const auto* v = value->GetBool()) return *v;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            if (const auto* v = value->GetLong()) return *v;
        } else if constexpr (std::is_same_v<T, float>) {
            if (const auto* v = value->GetFloat()) return *v;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (const auto* v = value->GetString()) return *v;
        } else if constexpr (std::is_same_v<T, TNCore::Utils::JsonTable>) {
            if (const auto* v = value->GetTable()) return *v;
        } else if constexpr (std::is_same_v<T, TNCore::Utils::JsonList>) {
            if (const auto* v = value->GetList()) return *v;
        } else {
            static_assert(sizeof(T) == 0, "no reader for this parameter type");
        }
        return fallback;
    }
};

}  // namespace TNServer::Requests
