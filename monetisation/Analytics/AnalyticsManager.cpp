/*
 * Passes schema objects to the registered providers, either at once or when an open schema is
 * closed. Open schemas sit in two stores, one searched by class and one by integer key, and are
 * shared with the caller, who can fetch and fill them until they close. Closing takes a schema out
 * of its store and then logs it. Initialize also installs the hooks through which pop-ups create
 * and complete their schemas.
 */
#include "monetisation/Analytics/AnalyticsManager.h"

#include <algorithm>
#include <limits>

#include "core/UI/PopUpBase.h"
#include "monetisation/Analytics/BaseSchema.h"
#include "monetisation/Analytics/Schemas.h"

namespace TNAnalytics {

namespace {

/// The class name without its namespaces ("TNRating.UI.RatePopUp" or "TNRating::UI::RatePopUp"
/// -> "RatePopUp").
std::string ShortClassName(const std::string& fullName) {
    // Matches either character, so for "::" it finds the second colon: in
    // "TNRating::UI::RatePopUp" that is index 13, and the name starts at 14.
    const std::size_t separator = fullName.find_last_of(".:");
    return separator == std::string::npos ? fullName : fullName.substr(separator + 1);
}

}  // namespace

AnalyticsManager::AnalyticsManager() = default;

AnalyticsManager::~AnalyticsManager() {
    // The hooks are shared by all pop-ups, so only a manager that installed them may reset them.
    if (m_ownsPopupHooks) TNCore::UI::PopUpBase::Schemas() = {};
}

void AnalyticsManager::Initialize(const std::optional<std::string>&) {
    auto& hooks = TNCore::UI::PopUpBase::Schemas();
    hooks.create = [](const std::string& popupType) -> std::shared_ptr<BaseSchema> {
        return std::make_shared<PlayerPopupSchema>(ShortClassName(popupType));
    };
    hooks.setCloseType = [](const std::shared_ptr<BaseSchema>& schema,
                            const std::string& closeType) {
        if (auto popup = std::dynamic_pointer_cast<PlayerPopupSchema>(schema))
            popup->SetCloseType(closeType);
    };
    m_ownsPopupHooks = true;
}

void AnalyticsManager::RegisterProvider(std::shared_ptr<BaseProvider> provider) {
    // Dropping null here lets the loops below call providers without a test.
    if (provider) m_providersList.push_back(std::move(provider));
}

void AnalyticsManager::LogEvent(const std::shared_ptr<BaseSchema>& schema) {
    for (const auto& provider : m_providersList) provider->LogEvent(schema);
}

void AnalyticsManager::AddInstantEvent(std::shared_ptr<BaseSchema> schema) {
    if (schema) LogEvent(schema);
}

void AnalyticsManager::AddOpenEvent(std::shared_ptr<BaseSchema> schema) {
    if (!schema) return;
    // Yields the class of the object itself, not BaseSchema. It must be read before the schema is
    // moved into the list.
    const std::type_index type(typeid(*schema));
    const bool open = std::any_of(m_openSchemas.begin(), m_openSchemas.end(),
                                  [&](const auto& entry) { return entry.first == type; });
    if (!open) m_openSchemas.emplace_back(type, std::move(schema));
}

std::int32_t AnalyticsManager::AddOpenEventWithKey(std::shared_ptr<BaseSchema> schema) {
    if (!schema) return -1;
    if (m_openKeySchemas.count(m_openSchemaKeyIndex)) return -1;
    // The first call returns 0 and leaves 1 as the next key.
    const std::int32_t key = m_openSchemaKeyIndex;
    m_openKeySchemas.emplace(key, std::move(schema));
    // Wraps to 0 after the largest key instead of overflowing.
    m_openSchemaKeyIndex = key == std::numeric_limits<std::int32_t>::max() ? 0 : key + 1;
    return key;
}

std::shared_ptr<BaseSchema> AnalyticsManager::GetOpenEvent(std::type_index schemaType) {
    for (const auto& [type, schema] : m_openSchemas) {
        if (type == schemaType) return schema;
    }
    return nullptr;
}

std::shared_ptr<BaseSchema> AnalyticsManager::GetOpenEventWithKey(std::int32_t key) {
    auto it = m_openKeySchemas.find(key);
    return it == m_openKeySchemas.end() ? nullptr : it->second;
}

void AnalyticsManager::CloseOpenEvent(std::type_index schemaType) {
    auto it = std::find_if(m_openSchemas.begin(), m_openSchemas.end(),
                           [&](const auto& entry) { return entry.first == schemaType; });
    if (it == m_openSchemas.end()) return;
    // Holds the schema alive past the erase, which destroys the stored pointer.
    std::shared_ptr<BaseSchema> schema = it->second;
    m_openSchemas.erase(it);
    LogEvent(schema);
}

void AnalyticsManager::CloseOpenEventWithKey(std::int32_t key) {
    auto it = m_openKeySchemas.find(key);
    if (it == m_openKeySchemas.end()) return;
    std::shared_ptr<BaseSchema> schema = it->second;
    m_openKeySchemas.erase(it);
    LogEvent(schema);
}

void AnalyticsManager::CloseAnyOpenEvents() {
    // Moving both stores out first means that a provider opening or closing events while it logs
    // cannot disturb the loops. Keyed schemas are logged in ascending key order.
    auto byClass = std::move(m_openSchemas);
    auto byKey = std::move(m_openKeySchemas);
    m_openSchemas.clear();
    m_openKeySchemas.clear();
    for (const auto& entry : byClass) LogEvent(entry.second);
    for (const auto& entry : byKey) LogEvent(entry.second);
}

void AnalyticsManager::FlushSession() {
    // Closing comes first so that the records it produces reach the providers before their flush.
    CloseAnyOpenEvents();
    for (const auto& provider : m_providersList) provider->FlushSession();
}

void AnalyticsManager::AppSuspendHasBegun(bool suspending) {
    for (const auto& provider : m_providersList) provider->AppSuspendHasBegun(suspending);
}

void AnalyticsManager::DoOnApplicationPause(bool paused) {
    if (paused) FlushSession();
}

void AnalyticsManager::DoOnApplicationQuit() {
    FlushSession();
}

}  // namespace TNAnalytics
