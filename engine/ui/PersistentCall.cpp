/*
 * Turns a stored call into an AnimationEvent and dispatches it to the target object, so calls set
 * in files reach the handlers registered with AnimationEvents.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/io/Log.h"

namespace Engine {

void PersistentCall::Reflect(FieldList& f) {
    f.Field("target", &PersistentCall::target)
        .Field("function", &PersistentCall::function)
        .Field("string", &PersistentCall::stringArgument)
        .Field("float", &PersistentCall::floatArgument)
        .Field("int", &PersistentCall::intArgument);
}

bool PersistentCall::Invoke() const {
    GameObject* go = target.Get();
    // A missing target or an empty function name returns quietly; the warning below is for
    // dispatched calls that found no handler.
    if (!go || function.empty()) return false;
    AnimationEvent e;
    e.functionName = function;
    e.stringParameter = stringArgument;
    e.floatParameter = floatArgument;
    e.intParameter = intArgument;
    if (AnimationEvents::Dispatch(go, e) > 0) return true;
    Log::Warning(
        "call '" + function + "' on '" + go->name() +
        "' found no component that handles it: register it with AnimationEvents::Register");
    return false;
}

}  // namespace Engine
