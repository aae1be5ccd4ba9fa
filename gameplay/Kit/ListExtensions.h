#pragma once
// Helpers on lists for game code: random picks, shuffling, stack-style operations and index
// checks. A "missing" list is a null pointer; an answer of "none" is an empty optional. Random
// draws come from the engine's generator, so a seeded generator gives repeatable results.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/Object.h"

namespace ListExtensions {

namespace Detail {
inline int Count(std::size_t size) {
    return static_cast<int>(size);
}
}  // namespace Detail

template <class T>
std::optional<T> GetRandom(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list[static_cast<std::size_t>(Engine::Random::Range(0, Detail::Count(list.size())))];
}

/// A random item other than (the first occurrence of) `item`; gives up after count x 100 draws.
template <class T>
std::optional<T> GetRandomExcluding(const std::vector<T>& list, const T& item) {
    const int count = Detail::Count(list.size());
    if (count < 2) return std::nullopt;
    const auto found = std::find(list.begin(), list.end(), item);
    const int excluded = found == list.end() ? -1 : static_cast<int>(found - list.begin());
    int position = 0;
    for (int draw = 0; draw < count * 100; ++draw) {
        position = Engine::Random::Range(0, count);
        if (position != excluded) break;
    }
    return list[static_cast<std::size_t>(position)];
}

/// A random item not in `excluded`; gives up after count x 100 draws and answers the last one.
template <class T>
std::optional<T> GetRandomExcluding(const std::vector<T>& list, const std::vector<T>& excluded) {
    const int count = Detail::Count(list.size());
    if (count < 2) return std::nullopt;
    int position = 0;
    for (int draw = 0; draw < count * 100; ++draw) {
        position = Engine::Random::Range(0, count);
        if (std::find(excluded.begin(), excluded.end(), list[static_cast<std::size_t>(position)]) ==
            excluded.end())
            break;
    }
    return list[static_cast<std::size_t>(position)];
}

/// A random item at a position other than `excludedIndex`.
template <class T>
std::optional<T> GetRandomExcludingIndex(const std::vector<T>& list, int excludedIndex) {
    const int count = Detail::Count(list.size());
    if (count < 2) return std::nullopt;
    if (excludedIndex >= count) return list.front();
    int position = excludedIndex;
    while (position == excludedIndex) position = Engine::Random::Range(0, count);
    return list[static_cast<std::size_t>(position)];
}

/// The first item whose running weight reaches a random value in [0, total weight]. Items
/// without a weight never win; none when no item is reached.
template <class T>
std::optional<T> GetRandomWithWeights(const std::vector<T>& list,
                                      const std::vector<float>& weights) {
    const std::size_t usable = std::min(list.size(), weights.size());
    float total = 0.f;
    for (float w : weights) total += w;
    const float r = Engine::Random::Range(0.f, total);
    float running = 0.f;
    for (std::size_t i = 0; i < usable; ++i) {
        running += weights[i];
        if (running >= r) return list[i];
    }
    return std::nullopt;
}

template <class T>
std::optional<T> LastItem(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list.back();
}

/// Shuffles in place so that every item leaves its position (the swap partner is drawn from
/// the positions below i, never i itself).
template <class T>
void Shuffle(std::vector<T>& list) {
    for (int i = Detail::Count(list.size()) - 1; i >= 1; --i) {
        const int j = Engine::Random::Range(0, i);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

template <class T>
std::vector<T>* Concatenate(std::vector<T>* list, const std::vector<T>* listToAdd) {
    if (!list || !listToAdd) return nullptr;
    const std::vector<T> copy = *listToAdd;  // safe when both are the same list
    list->insert(list->end(), copy.begin(), copy.end());
    return list;
}

template <class T>
void ConcatAndClear(std::vector<T>* list, std::vector<T>* listToAdd) {
    if (!list || !listToAdd || list == listToAdd) return;
    list->insert(list->end(), listToAdd->begin(), listToAdd->end());
    listToAdd->clear();
}

template <class T>
void Fill(std::vector<T>& list, const T& item) {
    std::fill(list.begin(), list.end(), item);
}

/// Sets positions start..end (both included); a range reaching past the list changes nothing.
template <class T>
void Fill(std::vector<T>& list, const T& item, int start, int end) {
    const int count = Detail::Count(list.size());
    if (start < 0 || end >= count || start > end) return;
    for (int i = start; i <= end; ++i) list[static_cast<std::size_t>(i)] = item;
}

template <class T>
void RemoveDuplicates(std::vector<T>& list) {
    std::vector<T> kept;
    for (const T& item : list) {
        if (std::find(kept.begin(), kept.end(), item) == kept.end()) kept.push_back(item);
    }
    list = std::move(kept);
}

template <class T>
int Push(std::vector<T>* list, const T& item) {
    if (!list) return 0;
    list->push_back(item);
    return Detail::Count(list->size());
}

/// Removes and answers the last item.
template <class T>
std::optional<T> Pop(std::vector<T>* list) {
    if (!list || list->empty()) return std::nullopt;
    T last = list->back();
    list->pop_back();
    return last;
}

template <class T>
int Unshift(std::vector<T>* list, const T& item) {
    if (!list) return 0;
    list->insert(list->begin(), item);
    return Detail::Count(list->size());
}

/// Items at positions start..end-1 as a new list; empty for a range outside the list.
template <class T>
std::vector<T> Split(const std::vector<T>& list, int start, int end) {
    const int count = Detail::Count(list.size());
    if (start < 0 || start >= end || end > count) return {};
    return std::vector<T>(list.begin() + start, list.begin() + end);
}

template <class T>
int WrapIndex(const std::vector<T>* list, int index) {
    if (!list) return 0;
    return index >= Detail::Count(list->size()) ? 0 : index;
}

template <class T>
int ClampIndex(const std::vector<T>* list, int index) {
    if (!list) return 0;
    const int count = Detail::Count(list->size());
    return index >= count ? count - 1 : index;
}

template <class T>
bool IsValidIndex(const std::vector<T>* list, int index) {
    return list && index >= 0 && index < Detail::Count(list->size());
}

/// True when no item is null or destroyed.
template <class T>
bool AreAllItemsValid(const std::vector<Engine::Ref<T>>* list) {
    if (!list) return false;
    return std::all_of(list->begin(), list->end(),
                       [](const Engine::Ref<T>& r) { return r.Get() != nullptr; });
}

/// Destroys the present items from the last to the first, then empties the list.
template <class T>
void DestroyAllAndClear(std::vector<Engine::Ref<T>>& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (T* object = it->Get()) Engine::Object::Destroy(object);
    }
    list.clear();
}

}  // namespace ListExtensions
