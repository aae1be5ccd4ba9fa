#pragma once
// A typed analytics event: a fixed event name and a dictionary of typed parameters. Every schema
// carries the common entries set at construction ("event_info_created",
// "event_info_timezone_offset", "app_session_id", "game_info_id", "game_player_id",
// "game_vendor_id") and those set when its data are read out ("event_info_type",
// "game_player_id", "event_info_submitted"). Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "core/Utils/JsonValue.h"
#include "monetisation/Analytics/AnalyticParameterTypes.h"

namespace TNAnalytics {

class BaseSchema {
public:
    static constexpr const char* GAME_INFO_ID = "vantro";

    virtual ~BaseSchema() = default;

    const std::string& EventName() const { return m_eventName; }

    /// Sets the parameter of class T; a value whose kind is not exactly T's is dropped.
    template <class T>
    void SetDictValue(const TNCore::Utils::JsonValue& value) {
        if (value.GetKind() != T::Type) return;
        m_dataDict.Set(T::Name, value);
    }
    /// The parameter of class T as its kind, none when unset.
    template <class T>
    const TNCore::Utils::JsonValue* GetDictValue() const {
        return m_dataDict.Find(T::Name);
    }
    std::int32_t GetDictInt(const char* name) const;

    void ApplySpecialParams();
    /// The dictionary itself, after the read-out entries.
    const TNCore::Utils::JsonTable& GetDataDictionary();
    TNCore::Utils::JsonTable GetDataHastable();
    std::string GetDataDictionaryAsJson();

    /// The session id of this application run, the same for every schema of the process.
    static std::int64_t SessionId();

protected:
    explicit BaseSchema(std::string eventName);

    std::string m_eventName;
    TNCore::Utils::JsonTable m_dataDict;
};

}  // namespace TNAnalytics
