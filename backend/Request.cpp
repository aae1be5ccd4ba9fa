/*
 * Converts a request's arguments, time and optional URI to a JSON table and back. New data is
 * stamped with the current time.
 */
#include "backend/Request.h"

#include "core/Utils/JsonSerializer.h"
#include "core/Utils/TimeUtils.h"

namespace TNServer {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

Request::RequestData::RequestData() : time(TNCore::Utils::TimeUtils::GetEpochTimeMills()) {}

JsonTable Request::RequestData::GenerateHashTable() const {
    JsonTable t;
    t.Set("args", JsonValue(args));
    t.Set("time", JsonValue(time));
    // A missing URI is written as a null value, which FromHashtable reads back as no URI.
    t.Set("uri", uri ? JsonValue(*uri) : JsonValue());
    return t;
}

std::optional<std::string> Request::RequestData::GetJson() const {
    return TNCore::Utils::JsonSerializer::JsonEncode(JsonValue(GenerateHashTable()));
}

std::optional<Request::RequestData> Request::RequestData::FromHashtable(const JsonTable& table) {
    const JsonValue* args = table.Find("args");
    // The arguments are the only required part; without a table there, nothing is restored.
    if (!args || !args->GetTable()) return std::nullopt;
    RequestData data;
    data.args = *args->GetTable();
    // Clears the constructor's current time, so an entry without a readable time gets 0 and does
    // not look new.
    data.time = 0;
    if (const JsonValue* time = table.Find("time")) {
        if (const auto* l = time->GetLong())
            data.time = *l;
        else if (const auto* i = time->GetInt())
            data.time = *i;
    }
    if (const JsonValue* uri = table.Find("uri"); uri && uri->GetString())
        data.uri = *uri->GetString();
    return data;
}

}  // namespace TNServer
