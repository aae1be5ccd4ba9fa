#pragma once
// Outcome of a parse or write-back of a record: success, or the key at which it stopped and why.
// Bad backend data is an expected failure, so it travels as a value the caller must look at.

#include <string>
#include <utility>

namespace TNServer {

class [[nodiscard]] RecordResult {
public:
    static RecordResult Ok() { return RecordResult(); }
    /// `key` is the dotted path of the key that failed ("gameplaySettings.projectileSpeed").
    static RecordResult Error(std::string key, std::string message) {
        RecordResult result;
        result.m_ok = false;
        result.m_key = std::move(key);
        result.m_message = std::move(message);
        return result;
    }

    bool IsOk() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const std::string& GetKey() const { return m_key; }
    const std::string& GetMessage() const { return m_message; }
    /// "key: message", for logs.
    std::string Describe() const { return m_ok ? std::string("ok") : m_key + ": " + m_message; }

    /// The same error seen from the record that holds the failing one under `outerKey`.
    RecordResult Nested(const std::string& outerKey) const {
        if (m_ok) return *this;
        return Error(m_key.empty() ? outerKey : outerKey + "." + m_key, m_message);
    }

private:
    RecordResult() = default;

    bool m_ok = true;
    std::string m_key;
    std::string m_message;
};

}  // namespace TNServer
