/*
 * Keeps two tables in step: names to factories, for building documents, and names to classes, for
 * finding a document's type name. Every access goes through TheRegistry, whose first call also
 * hands ServerObjectDocument the class-to-name lookup.
 */
#include "backend/ServerObjectFactory.h"

#include <unordered_map>

namespace TNServer {
namespace {
struct Registry {
    std::unordered_map<std::string, ServerObjectFactory::Factory> idFuncs;
    std::vector<std::pair<std::string, std::type_index>> idTypes;  // registration order
    bool resolverInstalled = false;
};
Registry& TheRegistry() {
    static Registry s_registry;
    if (!s_registry.resolverInstalled) {
        // Set before the resolver is handed over, so a nested call cannot install it twice.
        s_registry.resolverInstalled = true;
        // Locally made documents learn their object type from here.
        ServerObjectDocument::SetObjectTypeResolver(
            [](std::type_index type) -> Text { return ServerObjectFactory::GetObjectType(type); });
    }
    return s_registry;
}
}  // namespace

void ServerObjectFactory::RegisterFactory(const std::string& name, std::type_index type,
                                          Factory factory) {
    Registry& r = TheRegistry();
    // Leaves before either table is touched, so a repeated name adds no second row to idTypes.
    if (r.idFuncs.count(name)) return;
    r.idFuncs.emplace(name, std::move(factory));
    r.idTypes.emplace_back(name, type);
    // Building one document builds its class's key table.
    if (auto doc = CreateInstance(name)) doc->EnsureMappings();
}

std::shared_ptr<ServerObjectDocument> ServerObjectFactory::CreateInstance(
    const std::optional<std::string>& name) {
    if (!name) return nullptr;
    Registry& r = TheRegistry();
    auto it = r.idFuncs.find(*name);
    return it == r.idFuncs.end() ? nullptr : it->second();
}

std::optional<std::string> ServerObjectFactory::GetObjectType(std::type_index type) {
    for (const auto& [name, t] : TheRegistry().idTypes) {
        // A class registered as "a" and then as "b" reports "a", while both names still build it.
        if (t == type) return name;
    }
    return std::nullopt;
}

std::vector<std::string> ServerObjectFactory::RegisteredNames() {
    std::vector<std::string> out;
    for (const auto& [name, t] : TheRegistry().idTypes) out.push_back(name);
    return out;
}

void ServerObjectFactory::ResetForTesting() {
    // resolverInstalled stays true: the resolver reads the tables at each call, so it also works
    // with later registrations.
    Registry& r = TheRegistry();
    r.idFuncs.clear();
    r.idTypes.clear();
}

}  // namespace TNServer
