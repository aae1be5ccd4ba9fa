#pragma once
// Base of every manager that exists once per process as a component. Instance() finds the one
// component of type T in the loaded scenes or creates an object carrying it; from then on it
// survives scene loads, and its Init runs once per process (also if the component is later
// destroyed and a new one found or created). A second component of the type destroys itself at
// creation. Once the application quits, Instance() creates nothing. Subclasses that override
// Awake or OnApplicationQuit call the base first. Main thread only.
//
//   class ScoreManager : public TNCore::Utils::SceneSingleton<ScoreManager> {
//   protected:
//       void Init() override { ... }
//   };

#include <string>
#include <vector>

#include "core/Utils/ApplicationQuitting.h"
#include "core/Utils/BaseBehaviour.h"
#include "core/Utils/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace TNCore::Utils {

/// The ResetForTesting of every singleton type used so far in this process, so tests forget
/// them all without a list to keep (a new singleton needs no entry anywhere).
inline std::vector<void (*)()>& SceneSingletonResets() {
    static std::vector<void (*)()> s_resets;
    return s_resets;
}

/// Forgets every singleton used so far (tests: each test starts a new process's worth).
inline void ResetAllSceneSingletonsForTesting() {
    for (void (*reset)() : SceneSingletonResets()) reset();
}

template <class T>
class SceneSingleton : public BaseBehaviour {
public:
    /// The singleton: found or created, made persistent and initialised on first use; none once
    /// the application is quitting and no instance exists.
    static T* Instance() { return GetTypedInstance<T>(); }

    /// As Instance, but searches for (and creates) a D, a subclass of T, and keeps it as the
    /// singleton of T.
    template <class D>
    static D* GetTypedInstance() {
        static_assert(std::is_base_of_v<T, D>,
                      "GetTypedInstance needs a subclass of the singleton type");
        if (T* live = s_instance.Get()) return dynamic_cast<D*>(live);
        if (s_isQuitting.quitting) return nullptr;
        if (D* found = Engine::FindObjectOfType<D>()) {
            s_instance = found;
        } else {
            s_isTemporaryInstance = true;
            Engine::GameObject* host = Engine::GameObject::Create(FullTypeName(typeid(D)));
            // Its creation handling (Awake) takes it as the instance and initialises it.
            s_instance = host->AddComponent<D>();
        }
        InitialiseOnce();
        return dynamic_cast<D*>(s_instance.Get());
    }

    /// Does nothing: reading Instance() to call it forces the singleton into existence.
    void Touch() {}

    /// True when Instance() had to create the object.
    static bool isTemporaryInstance() { return s_isTemporaryInstance; }
    static bool IsInitialized() { return s_isInitialized; }
    static bool IsQuitting() { return s_isQuitting.quitting; }

    /// Forgets the instance and the once-per-process flags (each test starts a new process's
    /// worth of singletons).
    static void ResetForTesting() {
        s_instance.Reset();
        s_isInitialized = false;
        s_isQuitting.quitting = false;
        s_isTemporaryInstance = false;
    }

    void Awake() override {
        T* live = s_instance.Get();
        if (!live) {
            s_instance = static_cast<T*>(this);
        } else if (live != this) {
            // The first one stays the singleton; this component goes, its object stays.
            Engine::Object::DestroyImmediate(this);
            return;
        }
        InitialiseOnce();
    }

    void OnApplicationQuit() override { s_isQuitting.quitting = true; }

    /// Nothing reads it: every singleton persists.
    virtual bool PerisistBetweenScenes() { return false; }

protected:
    /// The manager's one-time set-up; the base does nothing.
    virtual void Init() {}

private:
    static void InitialiseOnce() {
        // Every path that makes an instance comes here first, so every type with state is known.
        static const bool s_registered = (SceneSingletonResets().push_back(&ResetForTesting), true);
        (void)s_registered;
        if (s_isInitialized) return;
        T* instance = s_instance.Get();
        if (!instance) return;
        Engine::SceneManager::DontDestroyOnLoad(instance->gameObject());
        s_isInitialized = true;
        static_cast<SceneSingleton*>(instance)->Init();
    }

    static inline Engine::Ref<T> s_instance;
    static inline bool s_isInitialized = false;
    static inline ApplicationQuitting s_isQuitting;
    static inline bool s_isTemporaryInstance = false;
};

}  // namespace TNCore::Utils
