#pragma once
// A directed pair of vertex indices: a cut edge, or a key of the edge-vertex cache.
// (3, 7) and (7, 3) are different values.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Gorvane::ObjectSlicer {

struct IndexVector {
    std::int32_t From = 0;
    std::int32_t To = 0;

    IndexVector() = default;
    IndexVector(std::int32_t from, std::int32_t to) : From(from), To(to) {}

    bool operator==(const IndexVector&) const = default;
    std::string ToString() const {
        return "(" + std::to_string(From) + " -> " + std::to_string(To) + ")";
    }
    /// Agrees with ==: both ends, in order, feed the hash.
    std::size_t Hash() const {
        std::uint64_t key = (std::uint64_t(std::uint32_t(From)) << 32) | std::uint32_t(To);
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return std::size_t(key);
    }
};

}  // namespace Gorvane::ObjectSlicer

template <>
struct std::hash<Gorvane::ObjectSlicer::IndexVector> {
    std::size_t operator()(const Gorvane::ObjectSlicer::IndexVector& v) const { return v.Hash(); }
};
