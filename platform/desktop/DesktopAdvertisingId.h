#pragma once
// Desktops have no advertising identifier; this stand-in gives a random per-install UUID kept in
// the data folder ("advertising_id"), with tracking enabled, answered on the next frame like the
// phone's asynchronous service. A missing or damaged file is replaced by a new id.

#include <filesystem>
#include <memory>

#include "platform/IAdvertisingId.h"

namespace Platform {

class DesktopAdvertisingId : public IAdvertisingId {
public:
    static constexpr const char* FILE_NAME = "advertising_id";

    explicit DesktopAdvertisingId(std::filesystem::path dataFolder);
    /// Answers in the next frame of the current World (at once when no World runs).
    void RequestAdvertisingId(Answer answer) override;

    /// The id now, creating it when needed; empty when it cannot be stored.
    std::string ReadOrCreate(std::string* error);

private:
    struct Pending;
    std::filesystem::path m_file;
    std::shared_ptr<Pending> m_pending;
};

}  // namespace Platform
