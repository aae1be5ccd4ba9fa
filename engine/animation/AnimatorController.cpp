/*
 * Builds the state machine an Animator plays, either from code through AddState or from JSON text.
 * Load resolves an asset path, looks in a cache kept per file and hands the text to Parse, which
 * adds the states first and then turns the default state and the transitions' names into indices
 * into that list. The indices are plain positions, so reordering or removing states afterwards
 * would redirect them. Parse reports failure as null plus a reason; Load turns that into a logged,
 * empty controller, so its callers never get null.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/scene/Reflection.h"

namespace Engine {

// Appends without looking for a duplicate name. Parse checks before it calls this; with two equal
// names both FindState versions would return the first.
int AnimatorController::AddState(const std::string& stateName,
                                 std::shared_ptr<const AnimationClip> clip, float speed) {
    State s;
    s.name = stateName;
    s.nameHash = Animator::StringToHash(stateName);
    // A state added here never has a null clip: without one it gets an empty clip carrying the
    // state's name.
    if (!clip) {
        auto empty = std::make_shared<AnimationClip>();
        empty->name = stateName;
        clip = empty;
    }
    s.clip = std::move(clip);
    // NaN or infinity becomes 1; zero and negative speeds are kept as given.
    s.speed = std::isfinite(speed) ? speed : 1.f;
    states.push_back(std::move(s));
    return static_cast<int>(states.size()) - 1;
}

int AnimatorController::FindState(const std::string& stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// Accepts the hash of the short name or of the full path: a state "Idle" is found by the hash of
// "Idle" and by that of "Base Layer.Idle". Only the short hash is stored; the other is computed
// during the search.
int AnimatorController::FindState(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == hash ||
            Animator::StringToHash("Base Layer." + states[i].name) == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text,
                                                              const std::string& name,
                                                              std::string* error) {
    // Each rejection goes through here, so a null result comes with a reason whenever the caller
    // passed `error`.
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimatorController> {
        if (error) *error = why;
        return nullptr;
    };
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not JSON");
    if (!j.is_object()) return fail("a controller must be a JSON object");
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    auto states = j.find("states");
    if (states == j.end() || !states->is_array()) return fail("\"states\" must be a list");
    for (std::size_t i = 0; i < states->size(); ++i) {
        const Json& s = (*states)[i];
        const std::string where = "states[" + std::to_string(i) + "]";
        if (!s.is_object()) return fail(where + " must be a record");
        auto n = s.find("name");
        if (n == s.end() || !n->is_string() || n->get<std::string>().empty())
            return fail(where + " needs a \"name\"");
        // Runs before this state is added, so it compares with the earlier ones only. Names must
        // be unique because transitions refer to states by name.
        if (c->FindState(n->get<std::string>()) >= 0)
            return fail(where + ": two states are named '" + n->get<std::string>() + "'");
        std::shared_ptr<const AnimationClip> clip;
        if (auto cl = s.find("clip"); cl != s.end()) {
            if (!cl->is_string()) return fail(where + ".clip must be an asset path");
            clip = AnimationClip::Load(cl->get<std::string>());
        }
        float speed = 1.f;
        if (auto sp = s.find("speed"); sp != s.end()) {
            if (!sp->is_number() || !std::isfinite(sp->get<double>()))
                return fail(where + ".speed must be a number");
            speed = sp->get<float>();
        }
        c->AddState(n->get<std::string>(), clip, speed);
    }
    // Needs the complete state list. Without this key index 0 stays, the first state; since an
    // empty list is accepted too, check that `states` has entries before using the index.
    if (auto d = j.find("defaultState"); d != j.end()) {
        if (!d->is_string() || c->FindState(d->get<std::string>()) < 0) {
            return fail("\"defaultState\" must name one of the states");
        }
        c->defaultState = c->FindState(d->get<std::string>());
    }
    if (auto ts = j.find("transitions"); ts != j.end()) {
        if (!ts->is_array()) return fail("\"transitions\" must be a list");
        for (std::size_t i = 0; i < ts->size(); ++i) {
            const Json& t = (*ts)[i];
            const std::string where = "transitions[" + std::to_string(i) + "]";
            if (!t.is_object()) return fail(where + " must be a record");
            Transition tr;
            auto from = t.find("from"), to = t.find("to");
            if (from == t.end() || !from->is_string())
                return fail(where + " needs \"from\" (a state or \"*\")");
            if (to == t.end() || !to->is_string()) return fail(where + " needs \"to\"");
            // Both "*" and an unknown name give -1 here, so the next check compares the text again
            // to let only "*" through as "any state". With states Intro and Idle, from "Intro" to
            // "Idle" becomes 0 and 1.
            tr.from = from->get<std::string>() == "*" ? -1 : c->FindState(from->get<std::string>());
            if (tr.from < 0 && from->get<std::string>() != "*")
                return fail(where + ".from names no state");
            tr.to = c->FindState(to->get<std::string>());
            if (tr.to < 0) return fail(where + ".to names no state");
            if (auto e = t.find("exitTime"); e != t.end()) {
                if (!e->is_number() || !std::isfinite(e->get<double>()))
                    return fail(where + ".exitTime must be a number");
                tr.exitTime = e->get<float>();
            }
            if (auto d = t.find("duration"); d != t.end()) {
                if (!d->is_number() || !(d->get<double>() >= 0))
                    return fail(where + ".duration must be seconds, 0 or more");
                tr.duration = d->get<float>();
            }
            if (auto tg = t.find("trigger"); tg != t.end() && tg->is_string()) {
                tr.conditions.push_back({Condition::Kind::Trigger, tg->get<std::string>()});
            }
            // Each key is a parameter and its value the state it must have: {"open": true} adds a
            // BoolTrue condition on "open". These join a trigger condition in the same list.
            if (auto b = t.find("bool"); b != t.end() && b->is_object()) {
                for (auto it = b->begin(); it != b->end(); ++it) {
                    if (!it->is_boolean())
                        return fail(where + ".bool values must be true or false");
                    tr.conditions.push_back(
                        {it->get<bool>() ? Condition::Kind::BoolTrue : Condition::Kind::BoolFalse,
                         it.key()});
                }
            }
            if (tr.from < 0 && tr.conditions.empty()) {
                // It would fire every frame and restart its target forever.
                return fail(where +
                            ": a transition from any state needs a trigger or bool condition");
            }
            // Tests whether an exit time was given, not its value, so exitTime 0 without a
            // condition is accepted.
            if (!tr.exitTime && tr.conditions.empty())
                return fail(where + " needs an exitTime or a condition");
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

// The cache holds strong references, so a controller stays for the life of the process and its
// users share one object.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& assetPath) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> s_cache;
    const auto file = Assets::AssetFile(assetPath);
    if (file) {
        if (auto it = s_cache.find(file->string()); it != s_cache.end()) return it->second;
    }
    // This reason stands only when the path did not resolve; the branches below replace it
    // otherwise.
    std::string error = "the file is not under assets/";
    std::shared_ptr<AnimatorController> c;
    if (file) {
        if (auto text = Assets::ReadAsset(assetPath))
            c = Parse(*text, assetPath, &error);
        else
            error = "the file could not be read";
    }
    if (!c) {
        Log::Error("animator controller '" + assetPath + "': " + error +
                   "; the animator has no states");
        c = std::make_shared<AnimatorController>();
        c->name = assetPath;
    }
    if (file) s_cache[file->string()] = c;
    return c;
}

}  // namespace Engine
