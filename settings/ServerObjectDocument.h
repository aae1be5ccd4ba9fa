#pragma once
// A record with the backend's document header. Every document class calls this class's
// AddMappings first, so that its key table starts with the header. Whether a received copy
// replaces a cached one is decided by IsNewer.

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>

#include "settings/ServerObjectBase.h"

namespace TNServer {

class ServerObjectDocument : public ServerObjectBase {
public:
    /// Gives the object type registered for a document class, or none; installed by the
    /// backend's document type registry.
    using ObjectTypeResolver = std::function<Text(std::type_index)>;

    Text objectID;
    Text objectType;
    std::int64_t deletedOn = 0;  // UTC epoch milliseconds; non-zero for a deleted document
    std::int64_t createdOn = 0;
    std::int64_t updatedOn = 0;
    bool isTempObject = false;  // made locally by Initialise, not received

    /// Newer when `other` is none or not a document, never when `other` refuses to be
    /// overwritten, otherwise exactly when this updatedOn is strictly later.
    bool IsNewer(const ServerObjectBase* other) const override;
    /// Marks a document made locally: the id, the temporary flag and the registered type name.
    void Initialise(const std::string& objectId) override;
    void AddMappings() override;
    /// Parses only the header now; the rest waits for the first use.
    RecordResult ParseResponePartial(const TNCore::Utils::JsonTable& table,
                                     bool initEmptyArrays) override;
    Text GetObjectID() const override { return objectID; }
    RecordResult GetCacheDependecies() override { return ServerObjectBase::GetCacheDependecies(); }
    /// A document that answers true is never replaced by a received copy.
    virtual bool DisableOverwriteCache() const { return false; }

    static void SetObjectTypeResolver(ObjectTypeResolver resolver);

    static inline const char* const KEY_OBJECT_ID = "object_id";
    static inline const char* const KEY_OBJECT_TYPE = "object_type";
    static inline const char* const KEY_DELETED_ON = "deleted_on";
    static inline const char* const KEY_CREATED_ON = "created_on";
    static inline const char* const KEY_UPDATED_ON = "updated_on";
};

}  // namespace TNServer
