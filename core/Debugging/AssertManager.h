#pragma once
// Queue of assert messages shown one at a time in an on-screen dialog with "IGNORE" and "CLOSE".
// An ignored message (same system and text, keyed by their MD5) never shows again in this run.
// While a dialog is open new messages wait; closing it shows the next one at once. Main thread.

#include <deque>
#include <set>
#include <string>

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

    /// Queues "system\nmessage" unless that entry was ignored, and shows it when no dialog is open.
    void HandleError(const std::string& system, const std::string& message);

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
};

}  // namespace TNCore::Debugging
