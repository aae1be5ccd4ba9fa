#pragma once
// Queue of assert messages shown one at a time in an on-screen dialog with "IGNORE" and "CLOSE".
// An ignored message (same system and text, keyed by their MD5) never shows again in this run.
// While a dialog is open new messages wait; closing it shows the next one at once. Main thread,
// except that the engine's reports (failed checks, calls off the main thread) may arrive from any
// thread: they wait in an inbox until ShowReported.

#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/io/Check.h"
#include "engine/scene/Object.h"

namespace TNCore::Debugging {

class AssertDialog;

class AssertManager {
public:
    struct ErrorContainer {
        std::string message;
        /// The entry's key: the upper-case hexadecimal MD5 of the message.
        std::string encrypt;
    };

    AssertManager();
    ~AssertManager();
    AssertManager(const AssertManager&) = delete;
    AssertManager& operator=(const AssertManager&) = delete;

    /// Queues "system\nmessage" unless that entry was ignored, and shows it when no dialog is open.
    void HandleError(const std::string& system, const std::string& message);

    /// The system of the engine's reports.
    static constexpr const char* ENGINE_SYSTEM = "ENGINE";
    /// Becomes the engine's reporter until destroyed (the reporter before it still hears every
    /// report, and is put back then). Start-up calls it in debug builds.
    void ReceiveEngineReports();
    /// Queues the engine reports that arrived since the last call as ENGINE_SYSTEM entries.
    /// Main thread, once a frame: a report may come from inside an engine operation, where no
    /// dialog object may be made.
    void ShowReported();

    /// The dialog object, none before the first show.
    AssertDialog* Dialog() const { return m_assertDialog.Get(); }
    std::size_t PendingCount() const { return m_pendingErrors.size(); }
    bool IsIgnored(const std::string& key) const { return m_ignoreAsserts.count(key) != 0; }

private:
    void CheckForNextAssert();
    void Show(const ErrorContainer& entry);
    void OnIgnore(const std::string& key);
    void OnClosed();

    std::deque<ErrorContainer> m_pendingErrors;
    Engine::Ref<AssertDialog> m_assertDialog;
    std::set<std::string> m_ignoreAsserts;

    struct Inbox {
        std::mutex mutex;
        std::vector<std::string> reports;
    };
    // Shared with the installed reporter, which may run on any thread.
    std::shared_ptr<Inbox> m_inbox = std::make_shared<Inbox>();
    bool m_receiving = false;
    Engine::Check::Reporter m_previousReporter;
};

}  // namespace TNCore::Debugging
