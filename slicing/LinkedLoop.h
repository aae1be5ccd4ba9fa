#pragma once
// A circular doubly linked list: chains of cut edges, chains of vertex indices and polygon walks.
// When the list is not empty, last.next is first and first.previous is last; a one-node list links
// its node to itself. A removed node keeps its own links, so a walk that read `next` before the
// removal can go on from it.
//
// Nodes and lists come from a `LoopPool`, which owns them until it is reset: a cut allocates its
// nodes from a pool that is reused from cut to cut, so chaining allocates nothing once warm.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "slicing/SliceErrors.h"

namespace Gorvane::ObjectSlicer {

template <class T>
class LinkedLoop;
template <class T>
class LoopPool;

template <class T>
std::string LoopValueText(const T& value) {
    if constexpr (requires { value.ToString(); }) {
        return value.ToString();
    } else {
        return std::to_string(value);
    }
}

template <class T>
class LoopNode {
public:
    LinkedLoop<T>* list = nullptr;
    T value{};
    LoopNode* previous = nullptr;
    LoopNode* next = nullptr;

    /// Unlinks the node from its list; the node keeps its `list`, `previous` and `next` unless the
    /// list became empty.
    void Remove();
    std::string ToString() const { return "Node: " + LoopValueText(value); }
};

template <class T>
class LinkedLoop {
public:
    int size = 0;
    LoopNode<T>* first = nullptr;
    LoopNode<T>* last = nullptr;

    explicit LinkedLoop(LoopPool<T>& pool) : m_pool(&pool) {}
    /// A list holding the given values in order.
    LinkedLoop(LoopPool<T>& pool, const std::vector<T>& values) : m_pool(&pool) {
        for (const T& v : values) AddLast(v);
    }
    LinkedLoop(const LinkedLoop&) = delete;
    LinkedLoop& operator=(const LinkedLoop&) = delete;

    LoopPool<T>& Pool() const { return *m_pool; }

    [[gnu::always_inline]] inline LoopNode<T>* AddLast(LoopNode<T>* node) {
        node->list = this;
        ++size;
        if (first == nullptr) {
            first = last = node;
            node->previous = node->next = node;
            return node;
        }
        node->previous = last;
        node->next = first;
        first->previous = node;
        last->next = node;
        last = node;
        return node;
    }
    [[gnu::always_inline]] inline LoopNode<T>* AddLast(const T& value) {
        return AddLast(m_pool->NewNode(value));
    }
    [[gnu::always_inline]] inline LoopNode<T>* AddFirst(const T& value) {
        LoopNode<T>* node = AddLast(value);
        first = node;
        last = node->previous;
        return node;
    }
    /// Links a new node holding `value` between `node` and `node->next`.
    LoopNode<T>* InsertAfter(LoopNode<T>* node, const T& value) {
        LoopNode<T>* added = m_pool->NewNode(value);
        added->list = this;
        ++size;
        added->previous = node;
        added->next = node->next;
        node->next->previous = added;
        node->next = added;
        if (node == last) last = added;
        return added;
    }
    /// Moves the whole chain nodeFrom ... nodeTo (following `next`) out of its list into this one,
    /// right after `position`. The chain must be the whole source list.
    void InsertAfter(LoopNode<T>* position, LoopNode<T>* nodeFrom, LoopNode<T>* nodeTo) {
        LinkedLoop<T>* source = nodeFrom->list;
        int count = 1;
        for (LoopNode<T>* n = nodeFrom; n != nodeTo; n = n->next) {
            ++count;
            if (source == nullptr || count > source->size) throw InvalidOperationError();
        }
        size += count;
        source->size -= count;
        if (source->size != 0) {
            throw InvalidOperationError("Not full utilization is not supportet now.");
        }
        source->first = source->last = nullptr;
        if (position == last) last = nodeTo;
        LoopNode<T>* oldNext = position->next;
        position->next = nodeFrom;
        oldNext->previous = nodeTo;
        nodeFrom->previous = position;
        nodeTo->next = oldNext;
        for (LoopNode<T>* n = nodeFrom;; n = n->next) {
            n->list = this;
            if (n == nodeTo) break;
        }
    }
    /// Joins two lists: an empty one gives the other list itself; otherwise a new list holding
    /// listA's nodes then listB's, and both inputs become empty.
    static LinkedLoop* ConcatList(LinkedLoop* listA, LinkedLoop* listB) {
        if (listA->size == 0) return listB;
        if (listB->size == 0) return listA;
        LinkedLoop* joined = listA->m_pool->NewList();
        joined->size = listA->size + listB->size;
        joined->first = listA->first;
        joined->last = listB->last;
        listA->last->next = listB->first;
        listB->first->previous = listA->last;
        joined->last->next = joined->first;
        joined->first->previous = joined->last;
        LoopNode<T>* n = joined->first;
        for (int i = 0; i < joined->size; ++i, n = n->next) n->list = joined;
        listA->size = listB->size = 0;
        listA->first = listA->last = listB->first = listB->last = nullptr;
        return joined;
    }
    /// As `ConcatList` (listA's nodes, then listB's; an empty list gives the other one), but the
    /// longer list's object holds the result, so only the shorter list's nodes move: chaining many
    /// short chains into one long loop costs their lengths, not the loop's length per join. The
    /// other list becomes empty.
    static LinkedLoop* Join(LinkedLoop* listA, LinkedLoop* listB) {
        if (listA->size == 0) return listB;
        if (listB->size == 0) return listA;
        LinkedLoop* keep = listA->size >= listB->size ? listA : listB;
        LinkedLoop* moved = keep == listA ? listB : listA;
        LoopNode<T>* n = moved->first;
        for (int i = 0; i < moved->size; ++i, n = n->next) n->list = keep;
        LoopNode<T>* first = listA->first;
        LoopNode<T>* last = listB->last;
        listA->last->next = listB->first;
        listB->first->previous = listA->last;
        last->next = first;
        first->previous = last;
        keep->size = listA->size + listB->size;
        keep->first = first;
        keep->last = last;
        moved->size = 0;
        moved->first = moved->last = nullptr;
        return keep;
    }
    std::string ToString() const { return "Size: " + std::to_string(size); }

private:
    LoopPool<T>* m_pool;
};

template <class T>
void LoopNode<T>::Remove() {
    LinkedLoop<T>* owner = list;
    --owner->size;
    if (owner->size == 0) {
        owner->first = owner->last = nullptr;
        list = nullptr;
        previous = next = nullptr;
        return;
    }
    if (owner->first == this) owner->first = next;
    if (owner->last == this) owner->last = previous;
    previous->next = next;
    next->previous = previous;
}

/// Owns nodes and lists in chunks that survive `Reset`, so a reused pool stops allocating.
/// Everything it handed out is invalid after `Reset`.
template <class T>
class LoopPool {
public:
    LoopPool() = default;
    LoopPool(const LoopPool&) = delete;
    LoopPool& operator=(const LoopPool&) = delete;

    [[gnu::always_inline]] inline LoopNode<T>* NewNode(const T& value) {
        LoopNode<T>* node = m_nodes.Take();
        node->list = nullptr;
        node->value = value;
        node->previous = node->next = nullptr;
        return node;
    }
    LinkedLoop<T>* NewList() {
        LinkedLoop<T>* list = m_lists.Take(*this);
        return list;
    }
    /// A list holding values[0, count) in order, as AddLast one by one would make it, linked in
    /// one pass.
    LinkedLoop<T>* NewList(const T* values, int count) {
        LinkedLoop<T>* list = m_lists.Take(*this);
        if (count <= 0) return list;
        LoopNode<T>* first = m_nodes.Take();
        first->list = list;
        first->value = values[0];
        LoopNode<T>* previous = first;
        for (int i = 1; i < count; ++i) {
            LoopNode<T>* node = m_nodes.Take();
            node->list = list;
            node->value = values[i];
            node->previous = previous;
            previous->next = node;
            previous = node;
        }
        previous->next = first;
        first->previous = previous;
        list->first = first;
        list->last = previous;
        list->size = count;
        return list;
    }
    /// NewList(values + starts[c], starts[c + 1] - starts[c]) for every c below `count`, appended
    /// to `out` in order: many short lists without a call and a capacity test each.
    void NewLists(const T* values, const std::int32_t* starts, std::size_t count,
                  std::vector<LinkedLoop<T>*>& out) {
        const std::size_t base = out.size();
        out.resize(base + count);
        LinkedLoop<T>** const lists = out.data() + base;
        m_lists.Reserve(*this, count);
        LinkedLoop<T>* const* const reserved = m_lists.TakeReserved(count);
        // The free nodes in locals: the link stores could otherwise alias the pool's own
        // pointers and make every take go through memory.
        LoopNode<T>* next = m_nodes.next;
        LoopNode<T>* end = m_nodes.end;
        auto take = [&] {
            if (next == end) {
                m_nodes.next = next;
                m_nodes.NextChunk();
                next = m_nodes.next;
                end = m_nodes.end;
            }
            return next++;
        };
        for (std::size_t c = 0; c < count; ++c) {
            LinkedLoop<T>* const list = reserved[c];
            lists[c] = list;
            const std::int32_t begin = starts[c], stop = starts[c + 1];
            if (begin == stop) {
                list->size = 0;
                list->first = list->last = nullptr;
                continue;
            }
            if (end - next >= stop - begin) {
                // The whole list fits in the current chunk: its nodes side by side.
                LoopNode<T>* const nodes = next;
                const std::int32_t n = stop - begin;
                next += n;
                const T* const v = values + begin;
                nodes[0].list = list;
                nodes[0].value = v[0];
                for (std::int32_t i = 1; i < n; ++i) {
                    nodes[i].list = list;
                    nodes[i].value = v[i];
                    nodes[i].previous = &nodes[i - 1];
                    nodes[i - 1].next = &nodes[i];
                }
                nodes[0].previous = &nodes[n - 1];
                nodes[n - 1].next = &nodes[0];
                list->first = &nodes[0];
                list->last = &nodes[n - 1];
                list->size = n;
                continue;
            }
            LoopNode<T>* const first = take();
            first->list = list;
            first->value = values[begin];
            LoopNode<T>* previous = first;
            for (std::int32_t i = begin + 1; i < stop; ++i) {
                LoopNode<T>* const node = take();
                node->list = list;
                node->value = values[i];
                node->previous = previous;
                previous->next = node;
                previous = node;
            }
            previous->next = first;
            first->previous = previous;
            list->first = first;
            list->last = previous;
            list->size = stop - begin;
        }
        m_nodes.next = next;
    }
    void Reset() {
        m_nodes.Reset();
        m_lists.Reset();
    }

private:
    template <class U>
    struct Chunks {
        static constexpr std::size_t CHUNK = 256;
        std::vector<std::unique_ptr<U[]>> chunks;
        std::size_t current = 0;  ///< chunks before this one are used up
        U* next = nullptr;        ///< the next free item of chunk `current - 1`, up to `end`
        U* end = nullptr;

        [[gnu::always_inline]] inline U* Take() {
            if (next == end) NextChunk();
            return next++;
        }
        /// The current chunk is used up: goes on in the next one, made when the pool never had it.
        [[gnu::noinline]] void NextChunk() {
            if (current == chunks.size()) chunks.push_back(std::make_unique<U[]>(CHUNK));
            next = chunks[current++].get();
            end = next + CHUNK;
        }
        void Reset() {
            current = 0;
            next = end = nullptr;
        }
    };
    struct ListChunks {
        // Each list on its own, so that a growing pool never moves one; reading a slot is one
        // index, where a deque's costs a division.
        std::vector<std::unique_ptr<LinkedLoop<T>>> lists;
        std::vector<LinkedLoop<T>*> handles;  ///< lists[i].get(), for taking many at once
        std::size_t used = 0;

        LinkedLoop<T>* Take(LoopPool& pool) {
            if (used == lists.size()) {
                lists.push_back(std::make_unique<LinkedLoop<T>>(pool));
                return lists[used++].get();
            }
            LinkedLoop<T>* list = lists[used++].get();
            list->size = 0;
            list->first = list->last = nullptr;
            return list;
        }
        /// Makes sure that `count` more lists can be taken with TakeReserved.
        void Reserve(LoopPool& pool, std::size_t count) {
            while (lists.size() < used + count)
                lists.push_back(std::make_unique<LinkedLoop<T>>(pool));
        }
        /// The next `count` lists, reserved before; their fields are for the caller to set.
        LinkedLoop<T>* const* TakeReserved(std::size_t count) {
            if (handles.size() < lists.size()) {
                for (std::size_t i = handles.size(); i < lists.size(); ++i)
                    handles.push_back(lists[i].get());
            }
            LinkedLoop<T>* const* taken = handles.data() + used;
            used += count;
            return taken;
        }
        void Reset() { used = 0; }
    };

    Chunks<LoopNode<T>> m_nodes;
    ListChunks m_lists;
};

}  // namespace Gorvane::ObjectSlicer
