#pragma once
// Multicast event with the semantics game code relies on: handlers run in subscription order,
// the same handler may be added twice, Remove takes away the last equal entry, and a raise works
// on a snapshot so handlers may add or remove handlers (or raise again) while it runs.

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

/// Identity of a handler, so that Remove can find the entry that Add made. Built from an object
/// and a member function, from a free function, or from any pointer the caller chooses.
class HandlerKey {
public:
    HandlerKey() = default;
    explicit HandlerKey(const void* target, std::size_t tag = 0) : m_target(target) {
        std::memcpy(m_method.data(), &tag, sizeof(tag));
    }
    template <class T, class M>
    HandlerKey(const T* target, M method) : m_target(target) {
        static_assert(sizeof(M) <= sizeof(m_method), "member function pointer too large");
        std::memcpy(m_method.data(), &method, sizeof(M));
    }
    bool operator==(const HandlerKey& other) const = default;
    bool IsEmpty() const { return m_target == nullptr; }

private:
    const void* m_target = nullptr;
    std::array<unsigned char, 16> m_method{};
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler identified by `key`; duplicates are allowed and each runs.
    void Add(HandlerKey key, Handler handler) {
        m_entries->push_back(Entry{key, std::make_shared<Handler>(std::move(handler))});
    }
    /// Adds `method` of `target`; Remove(target, method) takes it away again.
    template <class T>
    void Add(T* target, void (T::*method)(Args...)) {
        Add(HandlerKey(target, method),
            [target, method](Args... args) { (target->*method)(args...); });
    }
    /// Adds a free function, identified by its address.
    void Add(void (*function)(Args...)) {
        Add(HandlerKey(reinterpret_cast<const void*>(function)), Handler(function));
    }
    /// Removes the most recently added entry with an equal key; returns whether one was found.
    bool Remove(HandlerKey key) {
        auto& entries = *m_entries;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->key == key) {
                entries.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    template <class T>
    bool Remove(T* target, void (T::*method)(Args...)) {
        return Remove(HandlerKey(target, method));
    }
    bool Remove(void (*function)(Args...)) {
        return Remove(HandlerKey(reinterpret_cast<const void*>(function)));
    }

    /// Raises the event to the handlers present when the raise began.
    void Invoke(Args... args) const {
        if (m_entries->empty()) return;
        const std::vector<Entry> snapshot = *m_entries;
        for (const Entry& entry : snapshot) (*entry.handler)(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool IsEmpty() const { return m_entries->empty(); }
    std::size_t Count() const { return m_entries->size(); }
    void Clear() { m_entries->clear(); }

private:
    struct Entry {
        HandlerKey key;
        std::shared_ptr<Handler> handler;
    };
    // Held by pointer so that an Event can live in a static without order-of-destruction trouble.
    std::shared_ptr<std::vector<Entry>> m_entries = std::make_shared<std::vector<Entry>>();
};

}  // namespace Engine
