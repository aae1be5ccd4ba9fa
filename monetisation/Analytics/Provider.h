#pragma once
// Base of the live analytics providers that the analytics handler fans named events out to. Each
// provider has a name (the text sampling lists use) and may be restricted to a white list or a
// black list of event names; the public gates pass an event to its `...Internal` operation only
// when the lists allow it. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Services/IAnalyticsHandler.h"
#include "core/Utils/JsonValue.h"

namespace TNAnalytics {

/// An event's parameters: name -> value. None (a null pointer) for an event without parameters.
using ParamTable = TNCore::Utils::JsonTable;

class Provider {
public:
    using ProgressPhase = IAnalyticsHandler::ProgressPhase;
    using ProgressState = IAnalyticsHandler::ProgressState;

    explicit Provider(std::string name) : m_providerName(std::move(name)) {}
    virtual ~Provider() = default;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    virtual void StartSession() = 0;
    virtual void FlushSession() = 0;
    virtual void SendProgressionEvent(std::int32_t levelNumber, std::int32_t stageNumber,
                                      ProgressPhase phase, ProgressState state,
                                      std::int32_t score) {}
    virtual void LogAdEventInternal(const std::string& eventName) = 0;
    virtual void LogEventInternal(const std::string& eventName, const ParamTable* parameters) = 0;
    virtual void LogErrorEventInternal(const std::string& eventName,
                                       const std::string& description) = 0;
    virtual void StartTimedEventInternal(const std::string& eventName,
                                         const ParamTable* parameters) = 0;
    virtual void StopTimedEventInternal(const std::string& eventName) = 0;
    virtual void SetUserId(const std::string& userId) { m_userId = userId; }

    const std::string& GetName() const { return m_providerName; }
    const std::optional<std::string>& GetUserId() const { return m_userId; }
    /// On the white list (or no white list) and not on the black list; names match exactly.
    bool CanSendEvent(const std::string& eventName) const;
    bool IsEventOnWhiteList(const std::string& eventName) const;
    bool IsEventOnBlackList(const std::string& eventName) const;
    void ClearLists();
    /// Each replaces the list of its kind whole.
    void SetWhiteList(std::vector<std::string> events) { m_whiteList = std::move(events); }
    void SetBlackList(std::vector<std::string> events) { m_blackList = std::move(events); }
    const std::optional<std::vector<std::string>>& WhiteList() const { return m_whiteList; }
    const std::optional<std::vector<std::string>>& BlackList() const { return m_blackList; }

    void LogAdEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const ParamTable* parameters);
    void LogErrorEvent(const std::string& eventName, const std::string& description);
    void StartTimedEvent(const std::string& eventName, const ParamTable* parameters);
    void StopTimedEvent(const std::string& eventName);

protected:
    std::string m_providerName;
    std::optional<std::string> m_userId;
    std::optional<std::vector<std::string>> m_whiteList;
    std::optional<std::vector<std::string>> m_blackList;
};

}  // namespace TNAnalytics
