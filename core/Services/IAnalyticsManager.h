#pragma once
// What the framework core relies on of the typed-record analytics pipeline (built with the
// analytics issue). Schemas are owned by the pipeline once handed over.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace TNAnalytics {

class BaseSchema;

class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;
    /// Start-up: takes a user id and does nothing with it (start-up passes none).
    virtual void Initialize(const std::optional<std::string>& userId) = 0;
    /// Records a schema that is complete at once.
    virtual void AddInstantEvent(std::shared_ptr<BaseSchema> schema) = 0;
    /// Keeps the schema open under its type until it is closed.
    virtual void AddOpenEvent(std::shared_ptr<BaseSchema> schema) = 0;
    /// Keeps the schema open under a new key; returns the key, -1 when it was not kept.
    virtual std::int32_t AddOpenEventWithKey(std::shared_ptr<BaseSchema> schema) = 0;
    /// The open schema of that dynamic type, or none.
    virtual std::shared_ptr<BaseSchema> GetOpenEvent(std::type_index schemaType) = 0;
    virtual std::shared_ptr<BaseSchema> GetOpenEventWithKey(std::int32_t key) = 0;
    virtual void CloseOpenEvent(std::type_index schemaType) = 0;
    virtual void CloseOpenEventWithKey(std::int32_t key) = 0;

    /// Passes the flag to each provider (the pause flag on pause and resume; true on quit).
    virtual void AppSuspendHasBegun(bool suspending) = 0;
    virtual void DoOnApplicationPause(bool paused) = 0;
    virtual void DoOnApplicationQuit() = 0;
};

}  // namespace TNAnalytics
