/*
 * Handles the document header: which of two copies wins, how a locally made document is marked,
 * and the early parse of the header keys. A deferred ParseResponse calls ParseResponePartial, so
 * updatedOn can be compared before the rest is parsed. Initialise takes the object type from one
 * process-wide resolver, which has to be installed beforehand for the type to be filled.
 */
#include "settings/ServerObjectDocument.h"

#include <vector>

namespace TNServer {

namespace {
ServerObjectDocument::ObjectTypeResolver& Resolver() {
    static ServerObjectDocument::ObjectTypeResolver s_resolver;
    return s_resolver;
}
}  // namespace

bool ServerObjectDocument::IsNewer(const ServerObjectBase* other) const {
    if (!other) return true;
    const auto* document = dynamic_cast<const ServerObjectDocument*>(other);
    if (!document) return true;
    if (document->DisableOverwriteCache()) return false;
    // Equal times do not count as newer: 1000 against 1000 gives false, 1001 against 1000 true.
    return updatedOn > document->updatedOn;
}

void ServerObjectDocument::Initialise(const std::string& objectId) {
    objectID = objectId;
    isTempObject = true;
    const auto& resolver = Resolver();
    // Calling an empty std::function throws, hence the test.
    objectType = resolver ? resolver(typeid(*this)) : std::nullopt;
}

void ServerObjectDocument::AddMappings() {
    AddMapping(KEY_OBJECT_ID, &ServerObjectDocument::objectID);
    AddMapping(KEY_OBJECT_TYPE, &ServerObjectDocument::objectType);
    AddMapping(KEY_DELETED_ON, &ServerObjectDocument::deletedOn);
    AddMapping(KEY_CREATED_ON, &ServerObjectDocument::createdOn);
    AddMapping(KEY_UPDATED_ON, &ServerObjectDocument::updatedOn);
}

RecordResult ServerObjectDocument::ParseResponePartial(const TNCore::Utils::JsonTable& table,
                                                       bool initEmptyArrays) {
    static const std::vector<std::string> s_header = {
        KEY_OBJECT_ID, KEY_OBJECT_TYPE, KEY_DELETED_ON, KEY_CREATED_ON, KEY_UPDATED_ON};
    return ParseResponseForKeys(table, s_header, initEmptyArrays);
}

void ServerObjectDocument::SetObjectTypeResolver(ObjectTypeResolver resolver) {
    Resolver() = std::move(resolver);
}

}  // namespace TNServer
