#pragma once
// Base of every engine object (game objects and components) and the checked handle Ref<T>.
// A Ref reads as null once its target is destroyed, so code may keep Refs across frames; raw
// pointers to engine objects must not outlive the call that received them.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace Engine {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Unique for the process, never reused.
    int GetInstanceID() const { return m_instanceId; }
    /// True once the object was destroyed (immediately, or at the end of the frame it was
    /// scheduled for); a destroyed object counts as none.
    bool IsDestroyed() const { return !*m_life; }

    /// Schedules destruction at the end of the current frame (after `delaySeconds` of scaled
    /// time when positive). Idempotent; null is ignored.
    static void Destroy(Object* object, float delaySeconds = 0.f);
    /// Destroys at once: destruction messages run now and every Ref reads null on return.
    /// Memory is reclaimed at the end of the frame, so a caller still inside a method of the
    /// object is safe. Idempotent; null is ignored.
    static void DestroyImmediate(Object* object);

protected:
    Object();

private:
    template <class T>
    friend class Ref;
    friend class World;

    // Shared with every Ref; holds `this` until destruction, then null.
    std::shared_ptr<Object*> m_life;
    int m_instanceId;
};

/// Checked handle to an engine object. Copyable, cheap, null after the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) m_life = static_cast<const Object*>(object)->m_life;
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : m_life(other.m_life) {}

    /// The target, or null when none was set or it was destroyed.
    T* Get() const {
        if (!m_life) return nullptr;
        Object* object = *m_life;
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    /// Same target, also after both were destroyed (for removing entries from lists).
    bool SameTarget(const Ref& other) const { return m_life == other.m_life; }

    void Reset() { m_life.reset(); }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<Object*> m_life;
};

/// Casts a Ref to a derived type, null when the target is of another type.
template <class T, class U>
Ref<T> DynamicRefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace Engine
