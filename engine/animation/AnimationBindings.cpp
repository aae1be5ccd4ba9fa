/*
 * Connects names found in animation data to engine code through two tables built on first use. One
 * maps a component type and property to functions that find, read and write a float; the other
 * maps an event's function name to the invokers that may handle it. Built-in entries go in through
 * the same Register calls that other code uses. A caller runs a binding's find on an object first,
 * then passes the result to get and set; events go through Dispatch.
 */
#include "engine/animation/AnimationBindings.h"

#include <map>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

using Key = std::pair<std::string, std::string>;

std::map<Key, AnimationBinding>& Table();

// Registers one float channel per axis of a Transform vector, such as "localPosition.y" for axis
// 1. The lambdas capture the member function pointers and the axis by value, because they outlive
// this call.
template <class T>
void Vec3(const std::string& type, const std::string& name, glm::vec3 (Transform::*get)() const,
          void (Transform::*set)(const glm::vec3&)) {
    for (int axis = 0; axis < 3; ++axis) {
        const std::string prop = name + "." + "xyz"[axis];
        AnimationBindings::RegisterFloat<Transform>(
            type, prop, [get, axis](Transform& t) { return (t.*get)()[axis]; },
            [get, set, axis](Transform& t, float v) {
                // Reads the whole vector and writes it back so that the other axes keep their
                // values: setting y to 5 on (1, 2, 3) gives (1, 5, 3).
                glm::vec3 p = (t.*get)();
                p[axis] = v;
                (t.*set)(p);
            });
    }
}

// Registers the four colour channels for one component type; each write replaces its own channel
// and carries the other three over from the current colour.
template <class G>
void Colour(const std::string& type) {
    for (int ch = 0; ch < 4; ++ch) {
        const std::string prop = std::string("color.") + "rgba"[ch];
        AnimationBindings::RegisterFloat<G>(
            type, prop, [ch](G& g) { return g.color().ToVec4()[ch]; },
            [ch](G& g, float v) {
                glm::vec4 c = g.color().ToVec4();
                c[ch] = v;
                g.SetColor(Color::FromVec4(c));
            });
    }
}

// The two-axis counterpart of Vec3, for RectTransform properties.
void RectVec2(const std::string& name, glm::vec2 (RectTransform::*get)() const,
              void (RectTransform::*set)(const glm::vec2&)) {
    for (int axis = 0; axis < 2; ++axis) {
        AnimationBindings::RegisterFloat<RectTransform>(
            "RectTransform", name + "." + "xy"[axis],
            [get, axis](RectTransform& r) { return (r.*get)()[axis]; },
            [get, set, axis](RectTransform& r, float v) {
                glm::vec2 p = (r.*get)();
                p[axis] = v;
                (r.*set)(p);
            });
    }
}

void RegisterBuiltIns(std::map<Key, AnimationBinding>& table) {
    (void)table;
    Vec3<Transform>("Transform", "localPosition", &Transform::localPosition,
                    &Transform::SetLocalPosition);
    Vec3<Transform>("Transform", "localScale", &Transform::localScale, &Transform::SetLocalScale);
    Vec3<Transform>("Transform", "localEulerAngles", &Transform::localEulerAngles,
                    &Transform::SetLocalEulerAngles);

    AnimationBinding active;
    // The object itself is the target here, so get and set cast straight to GameObject and not by
    // way of Component.
    active.find = [](GameObject* go) -> Object* { return go; };
    active.get = [](Object* o) { return static_cast<GameObject*>(o)->activeSelf() ? 1.f : 0.f; };
    active.set = [](Object* o, float v) {
        auto* go = static_cast<GameObject*>(o);
        const bool on = v > 0.5f;
        // SetActive is called only on a real change, so a clip that writes the same state every
        // frame does not switch the object again.
        if (go->activeSelf() != on) go->SetActive(on);
    };
    active.discrete = true;
    AnimationBindings::Register("GameObject", "active", active);

    RectVec2("anchoredPosition", &RectTransform::anchoredPosition,
             &RectTransform::SetAnchoredPosition);
    RectVec2("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    RectVec2("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    RectVec2("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    RectVec2("pivot", &RectTransform::pivot, &RectTransform::SetPivot);

    AnimationBindings::RegisterFloat<CanvasGroup>(
        "CanvasGroup", "alpha", [](CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, float v) { g.SetAlpha(v); });
    for (const char* flag : {"interactable", "blocksRaycasts"}) {
        // Decided once here and captured as a bool, so the lambdas do no string comparison when a
        // clip samples them.
        const bool interact = std::string(flag) == "interactable";
        AnimationBinding b;
        b.find = [](GameObject* go) -> Object* { return go->GetComponent<CanvasGroup>(); };
        b.get = [interact](Object* o) {
            auto* g = static_cast<CanvasGroup*>(static_cast<Component*>(o));
            return (interact ? g->interactable() : g->blocksRaycasts()) ? 1.f : 0.f;
        };
        b.set = [interact](Object* o, float v) {
            auto* g = static_cast<CanvasGroup*>(static_cast<Component*>(o));
            interact ? g->SetInteractable(v > 0.5f) : g->SetBlocksRaycasts(v > 0.5f);
        };
        b.discrete = true;
        AnimationBindings::Register("CanvasGroup", flag, std::move(b));
    }
    // Find matches type names exactly, so "Image" and "Text" need their own colour entries and do
    // not fall back to those of "Graphic".
    Colour<Graphic>("Graphic");
    Colour<Image>("Image");
    Colour<Text>("Text");
    AnimationBindings::RegisterFloat<Image>(
        "Image", "fillAmount", [](Image& i) { return i.fillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); });
}

std::map<Key, AnimationBinding>& Table() {
    static std::map<Key, AnimationBinding> s_table;
    static bool s_filled = false;
    if (!s_filled) {
        // Set before filling because RegisterBuiltIns calls Register, which comes back into Table.
        // That inner call must find the flag set and return the map, or the calls would recurse
        // without end.
        s_filled = true;
        RegisterBuiltIns(s_table);
    }
    return s_table;
}

void RegisterBuiltInOperations();

std::map<std::string, std::vector<AnimationEvents::Invoker>>& Invokers() {
    static std::map<std::string, std::vector<AnimationEvents::Invoker>> s_invokers;
    static bool s_filled = false;
    if (!s_filled) {
        // As in Table, the flag goes up first because the registrations below come back through
        // Invokers.
        s_filled = true;
        RegisterBuiltInOperations();
    }
    return s_invokers;
}

// What files may call on engine components (animation events and buttons' calls).
void RegisterBuiltInOperations() {
    using E = const AnimationEvent&;
    AnimationEvents::Register<AudioSource>("Play", [](AudioSource& s, E) { s.Play(); });
    AnimationEvents::Register<AudioSource>("Stop", [](AudioSource& s, E) { s.Stop(); });
    AnimationEvents::Register<AudioSource>("Pause", [](AudioSource& s, E) { s.Pause(); });
    AnimationEvents::Register<AudioSource>("UnPause", [](AudioSource& s, E) { s.UnPause(); });
    // An empty string parameter plays the source's own clip; otherwise the string names the clip
    // to load. A float parameter of 0 or less counts as unset and becomes 1.
    AnimationEvents::Register<AudioSource>("PlayOneShot", [](AudioSource& s, E e) {
        if (e.stringParameter.empty()) {
            s.PlayOneShot(s.clip(), e.floatParameter > 0.f ? e.floatParameter : 1.f);
        } else {
            s.PlayOneShot(AudioClip::Load(e.stringParameter),
                          e.floatParameter > 0.f ? e.floatParameter : 1.f);
        }
    });
    AnimationEvents::Register<Animator>("Play",
                                        [](Animator& a, E e) { a.Play(e.stringParameter); });
    AnimationEvents::Register<Animator>("SetTrigger",
                                        [](Animator& a, E e) { a.SetTrigger(e.stringParameter); });
    // Dispatch offers events to components and not to the object, so this operation is attached to
    // Transform and reaches the object through it.
    AnimationEvents::Register<Transform>(
        "SetActive", [](Transform& t, E e) { t.gameObject()->SetActive(e.intParameter != 0); });
}

}  // namespace

// A second registration of the same pair replaces the first.
void AnimationBindings::Register(const std::string& typeName, const std::string& property,
                                 AnimationBinding binding) {
    Table()[{typeName, property}] = std::move(binding);
}

// Looks in the table first, so an "enabled" binding registered explicitly wins over the general
// one built below. The returned pointer survives later registrations because std::map does not
// move its entries; registering the same pair again changes the binding it points to.
const AnimationBinding* AnimationBindings::Find(const std::string& typeName,
                                                const std::string& property) {
    auto& table = Table();
    if (auto it = table.find({typeName, property}); it != table.end()) return &it->second;
    if (property == "enabled") {
        // Any registered behaviour can be switched on and off by a clip.
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) return nullptr;
        AnimationBinding b;
        const std::type_index wanted = type->type;
        b.find = [wanted](GameObject* go) -> Object* {
            for (const auto& c : go->components()) {
                // Requires the exact type, so a subclass of the named component is passed over.
                // The dynamic_cast lets get and set use unchecked casts; for a registered type
                // that is no Behaviour, find returns null.
                if (!c->IsDestroyed() && std::type_index(typeid(*c)) == wanted &&
                    dynamic_cast<Behaviour*>(c.get())) {
                    return c.get();
                }
            }
            return nullptr;
        };
        b.get = [](Object* o) {
            return static_cast<Behaviour*>(static_cast<Component*>(o))->enabled() ? 1.f : 0.f;
        };
        b.set = [](Object* o, float v) {
            auto* behaviour = static_cast<Behaviour*>(static_cast<Component*>(o));
            if (behaviour->enabled() != (v > 0.5f)) behaviour->SetEnabled(v > 0.5f);
        };
        b.discrete = true;
        // Stored in the table so that the next lookup of this pair finds it without building it
        // again.
        return &(table[{typeName, property}] = std::move(b));
    }
    return nullptr;
}

// Appends where AnimationBindings::Register replaces: one name can serve several component types,
// as "Play" does for AudioSource and Animator.
void AnimationEvents::RegisterInvoker(const std::string& function, Invoker invoker) {
    Invokers()[function].push_back(std::move(invoker));
}

// Offers the event to every pairing of component and invoker and counts the invokers that return
// true. The result is 0 for a null target or an unknown function name, and can exceed 1 when
// several accept.
int AnimationEvents::Dispatch(GameObject* target, const AnimationEvent& event) {
    if (!target) return 0;
    auto it = Invokers().find(event.functionName);
    if (it == Invokers().end()) return 0;
    // Copied because an invoker may register another one under this name, which could reallocate
    // the vector during the loop.
    const auto invokers = it->second;
    // Gathered up front as Refs, since a receiver may add or destroy components while the event is
    // being delivered.
    std::vector<Ref<Component>> components;
    for (const auto& c : target->components()) components.emplace_back(c.get());
    int called = 0;
    for (const auto& ref : components) {
        Component* c = ref.Get();
        if (!c) continue;  // destroyed by an earlier receiver
        for (const auto& invoke : invokers) {
            if (invoke(c, event)) ++called;
        }
    }
    return called;
}

}  // namespace Engine
