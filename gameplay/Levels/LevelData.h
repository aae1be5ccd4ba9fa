#pragma once
// The level table: turns a level index into the row that describes the level. It starts with one
// built-in fallback row and is rebuilt from each level-list answer of the backend (the cached
// answer first, then the fetched one); it fetches again whenever the backend creates this
// install's player. Indexes past the end repeat the last `repeatLastXLevels` rows of the
// settings. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/Levels/GameRequests.h"

namespace TNServer::Requests {
class Player;
}

class LevelData : public GameRequests::LevelServer::IDelegate {
public:
    /// One row of the table.
    struct Level {
        std::string scene;
        /// Fraction (0..1) of the initially occupied check volumes to clear.
        float targetPercentage = 0.f;
        std::int32_t shotCount = 0;
        float aimLineSize = 0.f;
        /// Drag sensitivity of the cannon.
        float sensitivity = 0.f;

        bool operator==(const Level&) const = default;
    };

    /// The row the table holds until the backend delivers one: "B01", 0.9, 1 shot, 5.0, 0.85.
    static Level FallbackLevel();

    /// Adds the fallback row, listens for the new-player event and starts the first fetch.
    LevelData();
    ~LevelData() override;
    LevelData(const LevelData&) = delete;
    LevelData& operator=(const LevelData&) = delete;

    /// A new request server for this table, and its fetch.
    void FetchLevels();
    /// The new player is not read: its arrival only means the list may differ now.
    void HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>& player);

    /// The row of a level index: past the end the index steps back by the settings'
    /// `repeatLastXLevels` (at least 1) until it lies in the table; negative indexes give row 0.
    Level GetLevel(std::int32_t level) const;
    const std::vector<Level>& GetLevels() const { return m_levels; }

    /// Rebuilds the table in the order of the answer's "level_order" document. An answer that
    /// would leave the table empty or cannot be read whole (no order document, an order shorter
    /// than the hits or naming a level the answer lacks, a level document that cannot be
    /// parsed) is refused with a log line and the rows stay as they were.
    void GetLevelsSuccess(const TNServer::ResponseObjectHandler& answer) override;
    /// Logs "Failed Get Levels"; the rows stay.
    void GetLevelsFail(const TNCore::Utils::JsonTable& error) override;

    /// The row a level document describes.
    static Level RowFromDocument(const GameRequests::Level& document);

private:
    void FallbackLevels();

    std::vector<Level> m_levels;
    std::unique_ptr<GameRequests::LevelServer> m_levelServer;
    // The request servers reach this table through this handle; it goes with the table.
    std::shared_ptr<GameRequests::LevelServer::IDelegate*> m_self;
};
