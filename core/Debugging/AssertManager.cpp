#include "core/Debugging/AssertManager.h"

#include "core/Debugging/AssertDialog.h"
#include "core/Utils/Encryption.h"
#include "engine/scene/GameObject.h"

namespace TNCore::Debugging {

void AssertManager::HandleError(const std::string& system, const std::string& message) {
    ErrorContainer entry;
    entry.message = system + "\n" + message;
    entry.encrypt = Utils::Encryption::CalculateMD5Hash(entry.message);
    if (IsIgnored(entry.encrypt)) return;
    m_pendingErrors.push_back(std::move(entry));
    CheckForNextAssert();
}

void AssertManager::CheckForNextAssert() {
    AssertDialog* dialog = m_assertDialog.Get();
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
    m_ignoreAsserts.insert(key);
    if (AssertDialog* dialog = m_assertDialog.Get()) dialog->gameObject()->SetActive(false);
    CheckForNextAssert();
}

void AssertManager::OnClosed() {
    if (AssertDialog* dialog = m_assertDialog.Get()) dialog->gameObject()->SetActive(false);
    CheckForNextAssert();
}

}  // namespace TNCore::Debugging
