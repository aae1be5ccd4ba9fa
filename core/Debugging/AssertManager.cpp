/*
 * Feeds a queue of assert entries to one reused dialog object. HandleError keys and queues an
 * entry, CheckForNextAssert shows the next one if the dialog is inactive, and the player's answer
 * returns through OnIgnore or OnClosed, which pull the next. Engine reports first wait in a locked
 * inbox until ShowReported passes them to HandleError.
 */
#include "core/Debugging/AssertManager.h"

#include "core/Debugging/AssertDialog.h"
#include "core/Utils/Encryption.h"
#include "engine/scene/GameObject.h"

namespace TNCore::Debugging {

AssertManager::AssertManager() = default;

AssertManager::~AssertManager() {
    if (m_receiving) Engine::Check::SetReporter(std::move(m_previousReporter));
}

void AssertManager::ReceiveEngineReports() {
    if (m_receiving) return;
    m_receiving = true;
    auto previous = std::make_shared<Engine::Check::Reporter>();
    m_previousReporter = Engine::Check::SetReporter(
        [inbox = m_inbox, previous](Engine::Check::Kind kind, const std::string& report) {
            {
                std::lock_guard lock(inbox->mutex);
                inbox->reports.push_back(report);
            }
            // Called after the lock is released, so a slow earlier reporter does not hold up other
            // reporting threads.
            if (*previous) (*previous)(kind, report);
        });
    *previous = m_previousReporter;
}

void AssertManager::ShowReported() {
    std::vector<std::string> reports;
    {
        // Only the swap is locked: HandleError may create objects, and a report raised by that
        // would lock this non-recursive mutex again.
        std::lock_guard lock(m_inbox->mutex);
        reports.swap(m_inbox->reports);
    }
    for (const std::string& report : reports) HandleError(ENGINE_SYSTEM, report);
}

void AssertManager::HandleError(const std::string& system, const std::string& message) {
    ErrorContainer entry;
    entry.message = system + "\n" + message;
    // The key covers the system too, so ignoring "ENGINE\nx" does not silence "x" from another
    // system.
    entry.encrypt = Utils::Encryption::CalculateMD5Hash(entry.message);
    if (IsIgnored(entry.encrypt)) return;
    m_pendingErrors.push_back(std::move(entry));
    CheckForNextAssert();
}

void AssertManager::CheckForNextAssert() {
    AssertDialog* dialog = m_assertDialog.Get();
    // An active object means an unanswered entry; the new one stays queued until the answer calls
    // here again.
    if (dialog && dialog->gameObject()->activeSelf()) return;
    while (!m_pendingErrors.empty()) {
        ErrorContainer entry = std::move(m_pendingErrors.front());
        m_pendingErrors.pop_front();
        // Entries queued before their key was ignored are dropped on the way.
        if (IsIgnored(entry.encrypt)) continue;
        Show(entry);
        return;
    }
}

void AssertManager::Show(const ErrorContainer& entry) {
    AssertDialog* dialog = m_assertDialog.Get();
    if (!dialog) {
        Engine::GameObject* host = Engine::GameObject::Create(AssertDialog::OBJECT_NAME);
        dialog = host->AddComponent<AssertDialog>();
        m_assertDialog = dialog;
    }
    dialog->gameObject()->SetActive(true);
    dialog->Initialise(
        entry, [this] { OnClosed(); }, [this](const std::string& key) { OnIgnore(key); });
}

void AssertManager::OnIgnore(const std::string& key) {
    // Inserted first: key refers to the dialog's own entry, which showing the next one overwrites.
    m_ignoreAsserts.insert(key);
    if (AssertDialog* dialog = m_assertDialog.Get()) dialog->gameObject()->SetActive(false);
    CheckForNextAssert();
}

void AssertManager::OnClosed() {
    // Must come before CheckForNextAssert, which returns at once while the dialog is active.
    if (AssertDialog* dialog = m_assertDialog.Get()) dialog->gameObject()->SetActive(false);
    CheckForNextAssert();
}

}  // namespace TNCore::Debugging
