#pragma once
// Operations an animation event may call by name. A clip's event names a function; when the clip
// passes the event's time, every component on the animated object whose type registered that
// name is called with the event (its string, float and int parameters).
//
//   AnimationEvents::Register<PopUpBase>("OnOutroDone", [](PopUpBase& p, const AnimationEvent&) {
//       p.Close();
//   });

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace Engine {

struct AnimationEvent {
    float time = 0.f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.f;
    int intParameter = 0;
};

class AnimationEvents {
public:
    using Invoker = std::function<bool(Component*, const AnimationEvent&)>;

    template <class T>
    static void Register(const std::string& function,
                         std::function<void(T&, const AnimationEvent&)> call) {
        RegisterInvoker(function, [call](Component* c, const AnimationEvent& e) {
            T* t = dynamic_cast<T*>(c);
            if (!t) return false;
            call(*t, e);
            return true;
        });
    }
    static void RegisterInvoker(const std::string& function, Invoker invoker);
    /// Calls the operation on every live component of `target` that handles it; returns how many
    /// were called.
    static int Dispatch(GameObject* target, const AnimationEvent& event);
};

}  // namespace Engine
