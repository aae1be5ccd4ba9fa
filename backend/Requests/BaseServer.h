#pragma once
// Base of the per-feature request servers: each instance gets a request group id made of its
// class name and a running number, unique within the run.

#include <cstdint>
#include <string>

namespace TNServer::Requests {

class BaseServer {
public:
    virtual ~BaseServer() = default;

    const std::string& GetRequestGroup() const { return m_requestGroupId; }
    /// Nothing to cancel: requests run to their outcome.
    void CancelRequests() {}

protected:
    /// `className` is the server's full class name ("TNServer.Requests.GameSettingsServer").
    explicit BaseServer(const std::string& className)
        : m_requestGroupId(className + std::to_string(s_instanceId++)) {}

private:
    static inline std::int32_t s_instanceId = 0;
    std::string m_requestGroupId;
};

}  // namespace TNServer::Requests
