/*
 * Turns clip JSON into float curves bound to properties plus events in time order, and shares the
 * result between callers. Load resolves the asset path, looks in a cache that lasts as long as the
 * program, and otherwise hands the file's text to Parse. Parse stops at the first malformed record
 * with null and a message saying where it is. Load then logs that message and puts an empty clip
 * in place of the null, so its callers need no null check.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/io/Assets.h"
#include "engine/io/Log.h"

namespace Engine {

namespace {

// The type test comes first because get<double>() throws on a value that is not a number.
bool Finite(const Json& j) {
    return j.is_number() && std::isfinite(j.get<double>());
}

// Fills `k` from either spelling of a key and returns false when time or value is missing or not
// finite. Slopes that are absent leave the fields of `k` as they were, so the caller passes a
// fresh Keyframe. `hasTangents` tells Parse whether the file gave slopes of its own.
bool ReadKey(const Json& j, Keyframe& k, bool& hasTangents) {
    hasTangents = false;
    if (j.is_array()) {
        if (j.size() < 2 || !Finite(j[0]) || !Finite(j[1])) return false;
        k.time = j[0].get<float>();
        k.value = j[1].get<float>();
        // In the array form slopes count only as a pair: [0.5, 1, 2] is read as time 0.5 and value
        // 1, and the 2 is ignored.
        if (j.size() >= 4 && j[2].is_number() && j[3].is_number()) {
            k.inTangent = j[2].get<float>();
            k.outTangent = j[3].get<float>();
            hasTangents = true;
        }
        return true;
    }
    if (j.is_object()) {
        auto t = j.find("t"), v = j.find("v");
        if (t == j.end() || v == j.end() || !Finite(*t) || !Finite(*v)) return false;
        k.time = t->get<float>();
        k.value = v->get<float>();
        // In the object form one slope is enough: with only "in" given, outTangent stays at 0 and
        // the key still counts as having tangents.
        if (auto in = j.find("in"); in != j.end() && in->is_number()) {
            k.inTangent = in->get<float>();
            hasTangents = true;
        }
        if (auto out = j.find("out"); out != j.end() && out->is_number()) {
            k.outTangent = out->get<float>();
            hasTangents = true;
        }
        return true;
    }
    return false;
}
}  // namespace

void AnimationClip::AddCurve(std::string path, std::string type, std::string property,
                             AnimationCurve curve) {
    curves.push_back({std::move(path), std::move(type), std::move(property), std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // upper_bound finds the place after events of the same time, so events that share a time keep
    // the order in which they were added.
    auto it = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events.insert(it, std::move(e));
}

// Builds the clip step by step and returns it only when every check has passed, so a caller never
// sees a half-filled one. `error` may be null when the message is not wanted.
std::shared_ptr<AnimationClip> AnimationClip::Parse(const std::string& text,
                                                    const std::string& name, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationClip> {
        if (error) *error = why;
        return nullptr;
    };
    // With exceptions turned off, bad syntax comes back as a discarded value, which is tested
    // next.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not JSON");
    if (!j.is_object()) return fail("a clip must be a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    // Latest key or event time so far. It starts at 0, so the default length is never negative
    // even if all key times are.
    float last = 0.f;
    if (auto it = j.find("loop"); it != j.end()) {
        if (!it->is_boolean()) return fail("\"loop\" must be true or false");
        clip->loop = it->get<bool>();
    }
    if (auto it = j.find("curves"); it != j.end()) {
        if (!it->is_array()) return fail("\"curves\" must be a list");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& c = (*it)[i];
            const std::string where = "curves[" + std::to_string(i) + "]";
            if (!c.is_object()) return fail(where + " must be a record");
            auto type = c.find("type"), prop = c.find("property"), keys = c.find("keys");
            if (type == c.end() || !type->is_string())
                return fail(where + " needs a \"type\" name");
            if (prop == c.end() || !prop->is_string())
                return fail(where + " needs a \"property\" name");
            if (keys == c.end() || !keys->is_array() || keys->empty())
                return fail(where + " needs a list of \"keys\"");
            std::string path;
            if (auto p = c.find("path"); p != c.end()) {
                if (!p->is_string()) return fail(where + ".path must be text");
                path = p->get<std::string>();
            }
            // Stays "linear" when the field is absent or not a string; a string other than the
            // three known names rejects the clip.
            std::string interpolation = "linear";
            if (auto m = c.find("interpolation"); m != c.end() && m->is_string())
                interpolation = m->get<std::string>();
            if (interpolation != "linear" && interpolation != "smooth" &&
                interpolation != "constant") {
                return fail(where +
                            ".interpolation must be \"linear\", \"smooth\" or \"constant\"");
            }
            std::vector<Keyframe> frames;
            // One key with slopes is enough to keep SetLinearTangents off the whole curve. Its
            // other keys then have slopes of 0, which eases them instead of joining them by
            // straight lines.
            bool anyTangents = false;
            for (std::size_t k = 0; k < keys->size(); ++k) {
                Keyframe kf;
                bool tangents = false;
                if (!ReadKey((*keys)[k], kf, tangents)) {
                    return fail(where + ".keys[" + std::to_string(k) +
                                "] must be [time, value] with finite numbers");
                }
                anyTangents = anyTangents || tangents;
                frames.push_back(kf);
            }
            // SetLinearTangents and duration() both rely on time order, so this must come first. A
            // stable sort keeps keys of equal time in file order, which decides the direction of a
            // jump.
            std::stable_sort(frames.begin(), frames.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            // Infinite slopes are what Evaluate reads as a step; they replace slopes given in the
            // file.
            if (interpolation == "constant") {
                for (auto& kf : frames)
                    kf.inTangent = kf.outTangent = std::numeric_limits<float>::infinity();
            }
            AnimationCurve curve(frames);
            if (interpolation == "linear" && !anyTangents) curve.SetLinearTangents();
            last = std::max(last, curve.duration());
            clip->AddCurve(path, type->get<std::string>(), prop->get<std::string>(),
                           std::move(curve));
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) return fail("\"events\" must be a list");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            const std::string where = "events[" + std::to_string(i) + "]";
            if (!e.is_object()) return fail(where + " must be a record");
            AnimationEvent ev;
            auto time = e.find("time"), fn = e.find("function");
            if (time == e.end() || !Finite(*time) || time->get<float>() < 0.f)
                return fail(where + " needs a \"time\" of 0 or more");
            if (fn == e.end() || !fn->is_string() || fn->get<std::string>().empty())
                return fail(where + " needs a \"function\" name");
            ev.time = time->get<float>();
            ev.functionName = fn->get<std::string>();
            // The three parameters are optional, and one of the wrong type keeps its default
            // instead of failing the clip. "int" takes whole-number literals only: 3 is stored,
            // 3.0 is ignored.
            if (auto s = e.find("string"); s != e.end() && s->is_string())
                ev.stringParameter = s->get<std::string>();
            if (auto f = e.find("float"); f != e.end() && Finite(*f))
                ev.floatParameter = f->get<float>();
            if (auto n = e.find("int"); n != e.end() && n->is_number_integer())
                ev.intParameter = n->get<int>();
            last = std::max(last, ev.time);
            clip->AddEvent(std::move(ev));
        }
    }
    clip->length = last;
    // An explicit length wins over the computed one in both directions. With a last key at 0.5, a
    // length of 2 holds the final value for the rest, while 0.3 means that the Animator never
    // reaches that key.
    if (auto it = j.find("length"); it != j.end()) {
        if (!Finite(*it) || it->get<float>() < 0.f)
            return fail("\"length\" must be a number of seconds, 0 or more");
        clip->length = it->get<float>();
    }
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& assetPath) {
    static std::map<std::string, std::shared_ptr<const AnimationClip>> s_cache;
    const auto file = Assets::AssetFile(assetPath);
    // Keyed by the file, so worlds with other asset folders never share a wrong clip; a missing
    // file is not remembered (it may be added later).
    const std::string key = file ? file->string() : std::string();
    // Without a resolved file the key is empty, so `file` is tested before a hit is accepted.
    if (auto it = s_cache.find(key); file && it != s_cache.end()) return it->second;
    std::shared_ptr<AnimationClip> clip;
    std::string error;
    if (!file) {
        error = "the file is not under assets/";
    } else if (auto text = Assets::ReadAsset(assetPath)) {
        clip = Parse(*text, assetPath, &error);
    } else {
        error = "the file could not be read";
    }
    // Reached for all three failures: no file, unreadable text and rejected JSON.
    if (!clip) {
        Log::Error("animation clip '" + assetPath + "': " + error +
                   "; it plays as an empty clip of length 0 (the element keeps its pose)");
        clip = std::make_shared<AnimationClip>();
        clip->name = assetPath;
        clip->isDefault = true;
    }
    // A file that exists but could not be read or parsed is stored too, as its empty clip. Its
    // error is thus logged once, and later calls do not read the file again.
    if (file) s_cache[key] = clip;
    return clip;
}

}  // namespace Engine
