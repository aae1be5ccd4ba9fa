#pragma once
// Registry of backend object types: "object_type" names -> document classes. Filled once at
// start-up (the game's types first), read by the answer parser and the disk loaders. The first
// registration of a name wins. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "settings/ServerObjectDocument.h"

namespace TNServer {

class ServerObjectFactory {
public:
    using Factory = std::function<std::shared_ptr<ServerObjectDocument>()>;

    /// Registers `name` for T; ignored when the name is already registered. Builds one T so
    /// that the class's key table exists before the first answer is parsed.
    template <class T>
    static void RegisterType(const std::string& name) {
        RegisterFactory(name, typeid(T), [] { return std::make_shared<T>(); });
    }
    static void RegisterFactory(const std::string& name, std::type_index type, Factory factory);

    /// A new, empty document of the registered class; none for an unregistered or empty name.
    static std::shared_ptr<ServerObjectDocument> CreateInstance(
        const std::optional<std::string>& name);
    /// The first name registered for exactly this class; none when there is none.
    static std::optional<std::string> GetObjectType(std::type_index type);
    /// Names in registration order.
    static std::vector<std::string> RegisteredNames();

    /// Forgets every registration (tests).
    static void ResetForTesting();
};

}  // namespace TNServer
