#pragma once
// The properties clips can animate, by component type name and property name, each a float
// channel ("CanvasGroup" "alpha", "RectTransform" "anchoredPosition.x", "Transform"
// "localScale.y", "Image" "color.a", "Image" "fillAmount", "CanvasGroup" "interactable" and
// "blocksRaycasts", "GameObject" "active" (switches are on above 0.5), and "enabled" of any
// registered behaviour). Components outside the engine register their own with Register.

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace Engine {

class GameObject;

struct AnimationBinding {
    /// The component (or the object itself, for "GameObject") the property lives on; null when
    /// the object has none.
    std::function<Object*(GameObject*)> find;
    std::function<float(Object*)> get;
    std::function<void(Object*, float)> set;
    bool discrete = false;  // sampled, never blended (on/off switches)
};

class AnimationBindings {
public:
    static void Register(const std::string& typeName, const std::string& property,
                         AnimationBinding binding);
    /// A component property of type T read and written through two functions.
    template <class T>
    static void RegisterFloat(const std::string& typeName, const std::string& property,
                              std::function<float(T&)> get, std::function<void(T&, float)> set) {
        AnimationBinding b;
        b.find = [](GameObject* go) -> Object* { return go->GetComponent<T>(); };
        b.get = [get](Object* o) { return get(*static_cast<T*>(o)); };
        b.set = [set](Object* o, float v) { set(*static_cast<T*>(o), v); };
        Register(typeName, property, std::move(b));
    }
    /// Null when the pair is unknown.
    static const AnimationBinding* Find(const std::string& typeName, const std::string& property);
};

}  // namespace Engine
