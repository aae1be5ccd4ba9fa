#pragma once
// An editor-set call: a named operation on the components of a target object, with one text,
// float and int argument, as buttons list them in files:
//   "m_onClickCalls": [{"target": {"ref": 7}, "function": "PlayOneShot", "string":
//   "Sounds/click.wav"}]
// Operations are the ones registered with AnimationEvents (the engine registers "Play", "Stop",
// "PlayOneShot" for audio sources, "Play" and "SetTrigger" for animators and "SetActive" for
// every object); a call nobody handles is logged.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"

namespace Engine {

struct PersistentCall {
    static void Reflect(FieldList& f);
    /// Runs the call; false when the target is gone or nothing handled it.
    bool Invoke() const;

    Ref<GameObject> target;
    std::string function;
    std::string stringArgument;
    float floatArgument = 0.f;
    int intArgument = 0;
};

}  // namespace Engine
