/*
 * Records currency and inventory changes under rising indices, stores them in the preferences and
 * uploads them until the backend acknowledges them. The pending entries are those above the
 * acknowledged index and below the next one; both counters are stored too, so Initialise can
 * rebuild the state after a restart. A new change is recorded, added to its key's sum and, once
 * its batch is closed, uploaded; the acknowledgement then deletes entries or renumbers them. The
 * sums per key are remembered, so code that changes the amounts in a tree must recalculate them.
 */
#include "monetisation/Economy/MutationHistoryManager.h"

#include <algorithm>
#include <limits>

#include "backend/Documents/EconomyDocuments.h"
#include "backend/Requests/Economy.h"
#include "backend/ResponseObjectHandler.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Locator/ServerAccess.h"
#include "core/Revovavo.h"
#include "core/Utils/JsonSerializer.h"
#include "core/Utils/JsonValue.h"
#include "core/Utils/TimeUtils.h"
#include "engine/io/Log.h"
#include "engine/io/Preferences.h"
#include "monetisation/Economy/MarketEvents.h"
#include "monetisation/Economy/Saturating.h"
#include "settings/GameSettingsClass.h"

namespace TNMarket {

using TNCore::Revovavo;
using TNCore::Utils::JsonSerializer;
using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

namespace {

const char* const LOG_PREFIX = "transaction journal: ";

/// A JSON integer that fits 32 bits (the reader gives small numbers as 32-bit integers).
bool ReadInt32(const JsonTable& table, const char* key, std::int32_t& out) {
    const JsonValue* value = table.Find(key);
    if (!value) return false;
    if (const std::int32_t* i = value->GetInt()) {
        out = *i;
        return true;
    }
    return false;
}

// Fills in only the links that are missing, so a caller can replace one and keep the rest.
// onAcknowledgement may stay empty and is tested before it is called.
MutationHistoryManager::Links DefaultLinks(MutationHistoryManager::Links links) {
    if (!links.isConnected) {
        links.isConnected = [] {
            // Without a core service the device counts as connected.
            auto* core = Revovavo::Instance().Core();
            return !(core && core->IsAirplaneMode());
        };
    }
    if (!links.send) {
        links.send = [](const std::vector<MutationHistoryManager::Mutation>& entries,
                        std::function<void(const TNServer::ResponseObjectHandler&)> onAck) {
            using TNServer::Requests::PartialOnlineData;
            // The upload has its own entry type. The object type is mapped by name, so its values
            // there need not equal the 0 and 1 stored on the device.
            std::vector<PartialOnlineData::Mutation> wire;
            wire.reserve(entries.size());
            for (const auto& e : entries) {
                PartialOnlineData::Mutation m;
                m.mutationIndex = e.mutationIndex;
                m.amount = e.amount;
                m.type = e.type;
                m.description = e.description;
                m.objectType = e.objectType == MutationHistoryManager::ObjectType::BANK
                                   ? PartialOnlineData::Mutation::ObjectType::BANK
                                   : PartialOnlineData::Mutation::ObjectType::INVENTORY;
                m.objectKey = e.objectKey;
                wire.push_back(std::move(m));
            }
            // The answer is asked to bring the bank and inventory documents along, because the
            // acknowledged amounts can be read only from them once their entries are deleted.
            PartialOnlineData::PartialOnlineDataOptions options(
                std::move(wire), std::vector<std::string>{"bank", "base_inventory"});
            options.cacheTimeOut = 0;
            // A failed upload leaves every entry in place for the next one.
            PartialOnlineData::SendPartialOnlineData(
                options, [](const JsonTable&) {},
                [onAck = std::move(onAck)](const TNServer::ResponseObjectHandler& answer) {
                    onAck(answer);
                });
        };
    }
    if (!links.writeOutCache) {
        links.writeOutCache = [] {
            if (auto* server = Revovavo::Instance().Server()) server->WriteOutCache();
        };
    }
    return links;
}

}  // namespace

std::string MutationHistoryManager::Mutation::ToJson() const {
    JsonTable table;
    table.Set("mutationIndex", JsonValue(mutationIndex));
    table.Set("amount", JsonValue(amount));
    table.Set("type", JsonValue(type));
    table.Set("description", description ? JsonValue(*description) : JsonValue(nullptr));
    // Stored as a number, so the enum's values are part of the saved format and changing them
    // would misread entries already on a device.
    table.Set("objectType", JsonValue(static_cast<std::int32_t>(objectType)));
    table.Set("objectKey", JsonValue(objectKey));
    return JsonSerializer::JsonEncode(JsonValue(std::move(table))).value_or("");
}

std::optional<MutationHistoryManager::Mutation> MutationHistoryManager::Mutation::FromJson(
    const std::string& text, std::string& error) {
    bool parsed = false;
    const JsonValue value = JsonSerializer::JsonDecode(text, parsed);
    const JsonTable* table = parsed ? value.GetTable() : nullptr;
    if (!table) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Mutation m;
    std::int32_t objectType = -1;
    // The type is limited to 0 and 1 before the cast below, so a damaged entry cannot produce a
    // kind that has no tree.
    if (!ReadInt32(*table, "mutationIndex", m.mutationIndex) ||
        !ReadInt32(*table, "amount", m.amount) || !ReadInt32(*table, "objectType", objectType) ||
        (objectType != 0 && objectType != 1)) {
        error = "no valid index, amount or object type";
        return std::nullopt;
    }
    m.objectType = static_cast<ObjectType>(objectType);
    const JsonValue* type = table->Find("type");
    const JsonValue* key = table->Find("objectKey");
    // Both texts must be present but may be empty; Initialise deals with an empty type itself.
    if (!type || !type->GetString() || !key || !key->GetString()) {
        error = "no type or key text";
        return std::nullopt;
    }
    m.type = *type->GetString();
    m.objectKey = *key->GetString();
    // A null or absent description does not spoil the entry, since ToJson writes null for none.
    if (const JsonValue* d = table->Find("description"); d && d->GetString())
        m.description = *d->GetString();
    return m;
}

MutationHistoryManager::MutationHistoryManager(Engine::Preferences* preferences, Links links)
    : m_preferences(preferences ? preferences : &Engine::Preferences::Default()),
      m_links(DefaultLinks(std::move(links))) {}

// One key per index, so a range of entries can be deleted by counting, without listing the store.
std::string MutationHistoryManager::KeyOf(std::int32_t index) {
    return std::string(TRANSACTION) + std::to_string(index);
}

// Loads limits, counters and pending entries, then uploads what an earlier run left behind. It has
// to run before changes are recorded, because the next index comes from the preferences.
void MutationHistoryManager::Initialise() {
    if (auto* access = Revovavo::Instance().GameSettings()) {
        if (auto settings = access->GetGameSettings()) {
            if (auto group = settings->GetMutationHistorySettings()) {
                // Settings can raise these limits but not take them below the built-in defaults.
                m_timeOutMax = std::max(group->defaultTimeOut, DEFAULT_TIMEOUT);
                m_mutationCountMax = std::max(group->defaultPositiveMutationsCount,
                                              DEFAULT_POSITIVE_MUTATIONS_COUNT);
            }
        }
    }
    // Indices start at 1, so an acknowledged index of 0 means nothing was acknowledged yet. With 8
    // as the next index and 5 acknowledged, the loop below looks for entries 6 and 7.
    m_currentMutationIndex = std::max(1, m_preferences->GetInt(MUTATION_INDEX, 1));
    m_lastMutationIndexSent = std::max(0, m_preferences->GetInt(LAST_MUTATION_INDEX, 0));
    if (m_lastMutationIndexSent >= m_currentMutationIndex) {
        // A next index at or below the acknowledged one would make entries the backend takes for
        // ones it has applied already; continue after the acknowledged index.
        Engine::Log::Warning(std::string(LOG_PREFIX) + "next index " +
                             std::to_string(m_currentMutationIndex) +
                             " is not above the acknowledged " +
                             std::to_string(m_lastMutationIndexSent) + "; continuing after it");
        m_currentMutationIndex = m_lastMutationIndexSent + 1;
    }
    // Emptied first, so running Initialise again does not load entries twice. The remembered sums
    // go as well and are rebuilt when first asked for.
    m_bankMutationTree.clear();
    m_inventoryMutationTree.clear();
    m_bankMutationValue.clear();
    m_inventoryMutationValue.clear();
    m_lastMutationIsValid = false;
    for (std::int32_t index = m_lastMutationIndexSent + 1; index < m_currentMutationIndex;
         ++index) {
        const std::string key = KeyOf(index);
        // A gap in the numbering is not an error; the remaining entries still load.
        if (!m_preferences->HasKey(key)) continue;
        std::string error;
        std::optional<Mutation> m = Mutation::FromJson(m_preferences->GetString(key), error);
        // Acknowledged entries are deleted from the store by key and from the trees by their own
        // index, so the two must agree.
        if (m && m->mutationIndex != index) error = "its index is not the key's";
        if (!m || !error.empty()) {
            // Left stored as it is: deleted once the backend acknowledges past it.
            Engine::Log::Error(std::string(LOG_PREFIX) + "entry \"" + key + "\" skipped: " + error);
            continue;
        }
        // An entry without a type stays stored but is neither counted nor uploaded; ClearQueue
        // deletes its key later.
        if (m->type.empty()) continue;
        TreeOf(m->objectType)[m->objectKey].push_back(std::move(*m));
    }
    // Forced, because no batch has been closed in this run that would allow an ordinary upload.
    RequestSendToServer(true);
}

// While a Hold exists, changes are recorded but neither saved to disk nor uploaded by AddMutation,
// so several can share one save. Holds may be nested, and the journal must outlive them.
MutationHistoryManager::Hold::Hold(MutationHistoryManager& journal) : m_journal(journal) {
    ++m_journal.m_holdDepth;
}

MutationHistoryManager::Hold::~Hold() {
    // Only the end of the outermost Hold saves and sends.
    if (--m_journal.m_holdDepth > 0) return;
    // Saved before sending: if the process died after an upload but before the save, the next run
    // would give the same indices to other changes, and the backend would skip those as already
    // applied.
    m_journal.SaveToDisk();
    if (m_journal.m_links.isConnected()) m_journal.RequestSendToServer(false);
}

bool MutationHistoryManager::DoBankTransaction(const std::string& currencyCode, std::int32_t amount,
                                               const std::string& description) {
    // A zero change makes no entry and raises no event.
    if (amount == 0) return false;
    return AddMutation(
        ObjectType::BANK, TYPE_TRANSACTION, currencyCode, amount,
        description.empty() ? std::nullopt : std::optional<std::string>(description));
}

bool MutationHistoryManager::DoInventoryTransaction(const std::string& itemCode,
                                                    std::int32_t amount) {
    if (amount == 0) return false;
    return AddMutation(ObjectType::INVENTORY, TYPE_TRANSACTION, itemCode, amount, std::nullopt);
}

bool MutationHistoryManager::AddMutation(ObjectType objectType, const std::string& type,
                                         const std::string& objectKey, std::int32_t amount,
                                         const std::optional<std::string>& description) {
    RecordEntry(objectType, type, objectKey, amount, description);
    // The remembered sum must be renewed before the event below, or a listener would read the old
    // balance.
    Recalculate(objectType, objectKey);
    // During a Hold the upload waits for its end; otherwise it happens only if the batch was
    // closed.
    if (m_holdDepth == 0 && m_links.isConnected()) RequestSendToServer(false);
    if (objectType == ObjectType::BANK) MarketEvents::SendEventCurrencyUpdate();
    return true;
}

// Successive gains of one currency grow a single entry while the batch is open; spends and
// inventory changes get entries of their own. For example, 5 described as "a" and then 3 as "b"
// become one entry of 8 with "a;b" under the first index. A following -4 takes the next index and
// closes the batch, so a later gain starts afresh.
void MutationHistoryManager::RecordEntry(ObjectType objectType, const std::string& type,
                                         const std::string& objectKey, std::int32_t amount,
                                         const std::optional<std::string>& description) {
    std::int32_t merged = 0;
    const bool merge = objectType == ObjectType::BANK && amount >= 0 && m_lastMutationIsValid &&
                       m_lastMutation.objectType == ObjectType::BANK &&
                       m_lastMutation.objectKey == objectKey && m_lastMutation.type == type &&
                       // A sum beyond 32 bits starts a new entry instead of wrapping round.
                       !__builtin_add_overflow(m_lastMutation.amount, amount, &merged);
    if (merge) {
        m_lastMutation.amount = merged;
        m_lastMutation.description =
            m_lastMutation.description.value_or("") + ";" + description.value_or("");
        // m_lastMutation is a copy, so the tree's entry and the stored text are both brought level
        // with it. Otherwise the sum, or a reload after a restart, would miss the added gain.
        for (Mutation& m : TreeOf(objectType)[objectKey]) {
            if (m.mutationIndex == m_lastMutation.mutationIndex) m = m_lastMutation;
        }
        Store(m_lastMutation);
    } else {
        // The largest 32-bit value is not used as an index, because the increment that follows the
        // entry would overflow.
        if (m_currentMutationIndex == std::numeric_limits<std::int32_t>::max()) {
            Engine::Log::Error(std::string(LOG_PREFIX) + "no index left; change not recorded");
            return;
        }
        Mutation m;
        m.mutationIndex = m_currentMutationIndex;
        m.amount = amount;
        m.type = type;
        m.objectType = objectType;
        m.objectKey = objectKey;
        m.description = description;
        // A bank entry recorded without a description gets this text, so merging a gain described
        // as "b" into it gives "none;b".
        if (!m.description && objectType == ObjectType::BANK) m.description = "none";
        if (!m.type.empty()) TreeOf(objectType)[objectKey].push_back(m);
        Store(m);
        ++m_currentMutationIndex;
        // The raised index belongs in the same save as the entry: Initialise looks only below it
        // and would not find an entry stored without it.
        m_preferences->SetInt(MUTATION_INDEX, m_currentMutationIndex);
        m_lastMutation = m;
        m_lastMutationIsValid = true;
        // Counts entries, not gains, so a merged gain leaves it unchanged.
        ++m_positiveMutationCount;
    }
    CheckBatchClose(amount);
    if (m_holdDepth == 0) SaveToDisk();
}

void MutationHistoryManager::CheckBatchClose(std::int32_t amount) {
    // A spend closes the batch at once, while gains wait for the count or the time limit. With a
    // limit of 3, the third separate entry closes it.
    if (amount < 0 || m_positiveMutationCount >= m_mutationCountMax || TimeOut()) CloseBatch();
}

// Only marks the batch as ready and ends merging into its last entry; the upload itself is left to
// RequestSendToServer.
void MutationHistoryManager::CloseBatch() {
    m_positiveMutationCount = 0;
    m_canSendToServer = true;
    m_lastMutationIsValid = false;
}

bool MutationHistoryManager::TimeOut() const {
    const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    std::int64_t elapsed = 0;
    // Time runs from the last upload, in milliseconds. A difference too large for 64 bits counts
    // as timed out, and one exactly at the limit does not.
    if (__builtin_sub_overflow(now, m_timeStamp, &elapsed)) return true;
    return elapsed > m_timeOutMax;
}

void MutationHistoryManager::Store(const Mutation& mutation) {
    // A merged entry keeps its index, so this overwrites its earlier text.
    m_preferences->SetString(KeyOf(mutation.mutationIndex), mutation.ToJson());
}

void MutationHistoryManager::SaveToDisk() {
    // A failed save is only logged; the change still counts in memory and can still be uploaded.
    if (!m_preferences->Save())
        Engine::Log::Warning(std::string(LOG_PREFIX) + "not saved yet; the store retries");
}

std::int64_t MutationHistoryManager::Recalculate(ObjectType objectType, const std::string& key) {
    std::int64_t sum = 0;
    Tree& tree = TreeOf(objectType);
    if (auto it = tree.find(key); it != tree.end()) {
        for (const Mutation& m : it->second) sum = SaturatingAdd(sum, m.amount);
    }
    auto& values = objectType == ObjectType::BANK ? m_bankMutationValue : m_inventoryMutationValue;
    // A sum of 0 is remembered too, so a key without entries is not searched for again.
    values[key] = sum;
    return sum;
}

std::int64_t MutationHistoryManager::GetBankMutation(const std::string& currencyCode) {
    // The first request for a key works the sum out; later ones take the remembered value, which
    // each change to that key renews.
    if (auto it = m_bankMutationValue.find(currencyCode); it != m_bankMutationValue.end())
        return it->second;
    return Recalculate(ObjectType::BANK, currencyCode);
}

std::int64_t MutationHistoryManager::GetInventoryMutation(const std::string& itemCode) {
    if (auto it = m_inventoryMutationValue.find(itemCode); it != m_inventoryMutationValue.end())
        return it->second;
    return Recalculate(ObjectType::INVENTORY, itemCode);
}

// Sums only the journal's pending entries, not the backend's count, and works from the tree each
// time instead of the remembered sums.
std::int64_t MutationHistoryManager::GetInventoryItemBalance(const std::string& itemCode) const {
    std::int64_t sum = 0;
    if (auto it = m_inventoryMutationTree.find(itemCode); it != m_inventoryMutationTree.end()) {
        for (const Mutation& m : it->second) sum = SaturatingAdd(sum, m.amount);
    }
    return sum;
}

std::vector<MutationHistoryManager::Mutation> MutationHistoryManager::PendingEntries() const {
    std::vector<Mutation> all;
    for (const Tree* tree : {&m_bankMutationTree, &m_inventoryMutationTree}) {
        for (const auto& [key, list] : *tree) all.insert(all.end(), list.begin(), list.end());
    }
    // The trees group entries by key, which loses the order between keys: indices 1 and 4 in one
    // list and 2 and 3 in another must go up as 1, 2, 3, 4.
    std::stable_sort(all.begin(), all.end(), [](const Mutation& a, const Mutation& b) {
        return a.mutationIndex < b.mutationIndex;
    });
    return all;
}

// Uploads all pending entries if a batch was closed or the caller forces it. Entries sent before
// but not yet acknowledged go up again, which does not count them twice, as the backend skips
// indices it has applied.
void MutationHistoryManager::RequestSendToServer(bool forceSend) {
    if (!forceSend && !m_canSendToServer) return;
    m_canSendToServer = false;
    // With 5 acknowledged and 6 as the next index there is nothing to send, and the time stamp
    // stays as it is.
    if (m_currentMutationIndex <= m_lastMutationIndexSent + 1) return;
    m_timeStamp = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    // What is sent is final: a later gain starts a new entry rather than growing one whose copy
    // is on its way (its acknowledgement would delete the gain with it).
    m_lastMutationIsValid = false;
    m_positiveMutationCount = 0;
    std::vector<Mutation> entries = PendingEntries();
    // The index range can be occupied and still yield nothing, when its stored entries were
    // unreadable or had no type.
    if (entries.empty()) return;
    // The callback captures this, so the journal must still exist when the answer arrives.
    m_links.send(entries, [this](const TNServer::ResponseObjectHandler& answer) {
        HandleAcknowledgement(answer);
    });
}

// Decides by the acknowledged index. With 8 as the next index, 5 deletes the entries up to 5, 7
// deletes all of them, and 8 or more means the backend is ahead of this device. An answer without
// the document deletes nothing.
void MutationHistoryManager::HandleAcknowledgement(const TNServer::ResponseObjectHandler& answer) {
    auto data = answer.GetHitFromIndex<TNServer::Requests::MutationHistoryData>(0);
    if (!data) {
        Engine::Log::Warning(std::string(LOG_PREFIX) +
                             "upload answer holds no acknowledgement; entries kept");
    } else if (data->currentMutationIndex >= m_currentMutationIndex) {
        FollowBackendIndex(data->currentMutationIndex);
    } else {
        // The deletions reach disk before the cache file that holds the acknowledged bank.
        ClearQueue(data->currentMutationIndex);
    }
    m_links.writeOutCache();
    // Runs before the currency event, so a bank document adopted from this answer is in place when
    // listeners read the balance.
    if (m_links.onAcknowledgement) m_links.onAcknowledgement(answer);
    MarketEvents::SendEventCurrencyUpdate();
    // Entries recorded while the upload was on its way go up now if their batch has closed
    // meanwhile.
    RequestSendToServer(false);
}

void MutationHistoryManager::FollowBackendIndex(std::int32_t backendIndex) {
    // The backend has applied more entries than this device ever made: the preferences were
    // reset while the player kept their id. It skips every index up to its own, so the pending
    // entries (none of which it applied) take the indices after it and go up again; left as they
    // were, they would never count and the first entry past the backend's index would delete them.
    const std::vector<Mutation> pending = PendingEntries();
    const auto count = static_cast<std::int64_t>(pending.size());
    // The last new index is the backend's plus the count, and the next free one after it must
    // still fit 32 bits. If it does not, the journal is left unchanged.
    if (backendIndex >= std::numeric_limits<std::int32_t>::max() - count) {
        Engine::Log::Error(std::string(LOG_PREFIX) + "acknowledged index " +
                           std::to_string(backendIndex) +
                           " leaves no index for the pending entries");
        return;
    }
    Engine::Log::Warning(std::string(LOG_PREFIX) + "the backend has applied entries up to " +
                         std::to_string(backendIndex) + ", this device made " +
                         std::to_string(m_currentMutationIndex - 1) + "; " + std::to_string(count) +
                         " pending entries follow the backend's index");
    // Old keys go in the same save that writes the new ones, so a kill leaves one numbering.
    for (std::int32_t index = m_lastMutationIndexSent + 1; index < m_currentMutationIndex; ++index)
        m_preferences->DeleteKey(KeyOf(index));
    // The entries come back below with the same keys and amounts, so the remembered sums stay
    // right and need no recalculation.
    m_bankMutationTree.clear();
    m_inventoryMutationTree.clear();
    // With 1 to 3 pending and a backend index of 50, the entries become 51 to 53, the acknowledged
    // index 50 and the next one 54.
    std::int32_t next = backendIndex + 1;
    for (Mutation m : pending) {
        m.mutationIndex = next++;
        TreeOf(m.objectType)[m.objectKey].push_back(m);
        Store(m);
    }
    m_lastMutationIndexSent = backendIndex;
    m_currentMutationIndex = next;
    m_preferences->SetInt(LAST_MUTATION_INDEX, m_lastMutationIndexSent);
    m_preferences->SetInt(MUTATION_INDEX, m_currentMutationIndex);
    m_lastMutationIsValid = false;
    m_positiveMutationCount = 0;
    // Lets the request at the end of HandleAcknowledgement send the renumbered entries straight
    // away.
    m_canSendToServer = count > 0;
    SaveToDisk();
}

void MutationHistoryManager::ClearQueue(std::int32_t acknowledgedIndex) {
    // Outside this range the index cannot belong to an entry made here, so nothing is deleted.
    if (acknowledgedIndex < 0 || acknowledgedIndex >= m_currentMutationIndex) {
        Engine::Log::Error(std::string(LOG_PREFIX) + "acknowledged index " +
                           std::to_string(acknowledgedIndex) + " ignored: entries run to " +
                           std::to_string(m_currentMutationIndex - 1));
        return;
    }
    // A repeated or late acknowledgement changes nothing: after 7, one for 5 is ignored.
    if (acknowledgedIndex <= m_lastMutationIndexSent) return;
    const std::int32_t previous = m_lastMutationIndexSent;
    m_lastMutationIndexSent = acknowledgedIndex;
    m_preferences->SetInt(LAST_MUTATION_INDEX, acknowledgedIndex);
    // Every stored key of the range goes, also entries that were never loaded (empty type,
    // unreadable), so none is left behind the acknowledged index.
    for (std::int32_t index = previous + 1; index <= acknowledgedIndex; ++index)
        m_preferences->DeleteKey(KeyOf(index));
    for (ObjectType objectType : {ObjectType::BANK, ObjectType::INVENTORY}) {
        Tree& tree = TreeOf(objectType);
        for (auto it = tree.begin(); it != tree.end();) {
            std::erase_if(it->second,
                          [&](const Mutation& m) { return m.mutationIndex <= acknowledgedIndex; });
            // The key is copied because erasing the list destroys it. The recalculation then
            // brings the sum to 0 if the list is gone, and it only searches the tree, so the
            // iterator stays valid.
            const std::string key = it->first;
            it = it->second.empty() ? tree.erase(it) : std::next(it);
            Recalculate(objectType, key);
        }
    }
    // A later gain must not merge into an entry that was just deleted, or it would be stored under
    // an index the backend has already applied.
    if (m_lastMutationIsValid && m_lastMutation.mutationIndex <= acknowledgedIndex)
        m_lastMutationIsValid = false;
    SaveToDisk();
}

// Gives 0 for a key without a cap. Caps are held in memory and not written to the preferences.
std::int32_t MutationHistoryManager::GetBankCap(const std::string& key) const {
    auto it = m_bankCapTree.find(key);
    return it == m_bankCapTree.end() ? 0 : it->second;
}

void MutationHistoryManager::SetBankCap(const std::string& key, std::int32_t cap) {
    m_bankCapTree[key] = cap;
}

std::int32_t MutationHistoryManager::GetInventoryCap(const std::string& key) const {
    auto it = m_inventoryCapTree.find(key);
    return it == m_inventoryCapTree.end() ? 0 : it->second;
}

void MutationHistoryManager::SetInventoryCap(const std::string& key, std::int32_t cap) {
    m_inventoryCapTree[key] = cap;
}

}  // namespace TNMarket
