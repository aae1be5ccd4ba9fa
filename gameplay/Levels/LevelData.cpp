/*
 * Keeps the table of levels and replaces it whenever a usable level list arrives. The constructor
 * adds a fallback row, subscribes to the new-player event and fetches; answers come back through
 * GetLevelsSuccess, which builds the new rows aside and swaps them in only when all could be read.
 * GetLevel can therefore find a row at any time, before the first answer or after a failed one.
 */
#include "gameplay/Levels/LevelData.h"

#include "backend/ResponseObjectHandler.h"
#include "backend/ServerEvents.h"
#include "core/Debugging/Debugger.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Revovavo.h"
#include "engine/io/Log.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"

namespace {

void Refuse(const std::string& why) {
    Engine::Log::Warning("level list answer refused, the level table keeps its rows: " + why);
}

}  // namespace

LevelData::Level LevelData::FallbackLevel() {
    return Level{"B01", 0.9f, 1, 5.0f, 0.85f};
}

// m_self holds this object's address for the request servers, so it must exist before FetchLevels
// passes it on. The handler key is built from the same object and method in the destructor, which
// is how the subscription is found again.
LevelData::LevelData() : m_self(std::make_shared<GameRequests::LevelServer::IDelegate*>(this)) {
    FallbackLevels();
    TNServer::ServerEvents::NewPlayer.Add(
        Engine::HandlerKey(this, &LevelData::HandleNewPlayer),
        [this](const std::shared_ptr<TNServer::Requests::Player>& p) { HandleNewPlayer(p); });
    FetchLevels();
}

// Clearing the address inside the handle tells anyone who still holds the handle that the table is
// gone.
LevelData::~LevelData() {
    TNServer::ServerEvents::NewPlayer.Remove(Engine::HandlerKey(this, &LevelData::HandleNewPlayer));
    *m_self = nullptr;
}

void LevelData::FallbackLevels() {
    m_levels.push_back(FallbackLevel());
}

void LevelData::FetchLevels() {
    // The previous server may still have a request in flight; its answer still reaches this
    // table, since the server only carries the handle.
    m_levelServer = std::make_unique<GameRequests::LevelServer>(m_self);
    m_levelServer->GetLevels();
}

void LevelData::HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>&) {
    FetchLevels();
}

LevelData::Level LevelData::GetLevel(std::int32_t level) const {
    if (m_levels.empty()) return FallbackLevel();  // never the case: rebuilds never empty it
    // Without game settings a default-constructed GameplaySettings picks the index. The result is
    // used without a further check, so it must lie within the table.
    auto* access = TNCore::Revovavo::Instance().GameSettings();
    auto settings = access ? access->GetGameSettings() : nullptr;
    std::shared_ptr<const TNGameSettings::GameSettings::GameplaySettings> gameplay =
        settings ? settings->GetGameplaySettings()
                 : std::make_shared<const TNGameSettings::GameSettings::GameplaySettings>();
    const std::int32_t index =
        gameplay->GetLevelIndexInList(level, static_cast<std::int32_t>(m_levels.size()));
    return m_levels[static_cast<std::size_t>(index)];
}

LevelData::Level LevelData::RowFromDocument(const GameRequests::Level& document) {
    // The values are matched to Level's members by position. The last two are both floats, so
    // swapping them would compile and silently exchange aim line size and sensitivity. A document
    // without a client id gives an empty scene name.
    return Level{document.clientId.value_or(std::string()), document.minCompletionPercentage,
                 document.shotCount, document.maxIndicatorSize, document.indicatorSensitivity};
}

void LevelData::GetLevelsSuccess(const TNServer::ResponseObjectHandler& answer) {
    const std::int32_t n = answer.GetNumHits();
    if (n <= 0) return Refuse("it holds no levels");
    auto order = answer.GetHelperObject<GameRequests::LevelOrder>();
    if (!order) return Refuse("it has no level_order document");
    // The order's fields are filled in by Populate, so orderedLevelIDs can't be read before it
    // succeeds.
    if (TNServer::RecordResult parsed = order->Populate(); !parsed)
        return Refuse("its level_order document cannot be read (" + parsed.Describe() + ")");
    const auto& ids = order->orderedLevelIDs;
    if (!ids || ids->empty()) return Refuse("its level_order names no levels");

    // The order document is the list. An answer from the cache gathers every level document the
    // cache holds (the packaged ones too), so levels it does not name are simply not part of it.
    const auto count = static_cast<std::int32_t>(ids->size());
    // Rows are gathered in a local list, so a refusal halfway through leaves m_levels untouched.
    // The order decides the length: 5 hits with an order naming 3 of them give 3 rows, and an id
    // named twice gives two rows.
    std::vector<Level> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const auto& id = (*ids)[static_cast<std::size_t>(i)];
        auto document = id ? answer.GetHit<GameRequests::Level>(*id) : nullptr;
        // Also catches an entry without an id, so *id is valid in the lines after this check.
        if (!document)
            return Refuse("level_order entry " + std::to_string(i) + " (" + id.value_or("none") +
                          ") is not one of its levels");
        if (TNServer::RecordResult parsed = document->Populate(); !parsed)
            return Refuse("level " + *id + " cannot be read (" + parsed.Describe() + ")");
        rows.push_back(RowFromDocument(*document));
    }
    m_levels = std::move(rows);
}

void LevelData::GetLevelsFail(const TNCore::Utils::JsonTable&) {
    TNCore::Debugging::Debugger::Log("Failed Get Levels");
}
