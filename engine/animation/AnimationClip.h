#pragma once
// A clip: float curves bound to properties of the animated object or of objects below it, plus
// events at times. Clips are asset files (JSON) loaded by asset path:
//   {"length": 0.5, "loop": false,
//    "curves": [{"path": "", "type": "CanvasGroup", "property": "alpha",
//                "keys": [[0, 0], [0.5, 1]]},
//               {"path": "Panel/Title", "type": "RectTransform", "property": "anchoredPosition.y",
//                "keys": [{"t": 0, "v": -80, "in": 0, "out": 0}, {"t": 0.5, "v": 0}],
//                "interpolation": "linear"}],
//    "events": [{"time": 0.5, "function": "OnShown", "string": "", "float": 0, "int": 0}]}
// "path" is a child path below the animated object ("" is the object itself). Keys given as
// [time, value] are joined by straight lines ("interpolation": "smooth" uses zero tangents,
// "constant" holds each value until the next key). "length" defaults to the last key or event.
// A missing or malformed file gives an empty clip of length 0 (it finishes at once and changes
// nothing) and a logged error naming the file and the problem.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationEvents.h"

namespace Engine {

class AnimationClip {
public:
    struct Binding {
        std::string path;
        std::string type;
        std::string property;
        AnimationCurve curve;
    };

    std::string name;
    float length = 0.f;
    bool loop = false;
    std::vector<Binding> curves;
    /// In time order.
    std::vector<AnimationEvent> events;
    /// True when the clip stands in for a file that could not be read.
    bool isDefault = false;

    /// Loads (cached per file) by asset path; never null.
    static std::shared_ptr<const AnimationClip> Load(const std::string& assetPath);
    /// Parses clip JSON; null with `error` set when it is not a clip.
    static std::shared_ptr<AnimationClip> Parse(const std::string& text, const std::string& name,
                                                std::string* error);

    void AddCurve(std::string path, std::string type, std::string property, AnimationCurve curve);
    void AddEvent(AnimationEvent e);
};

}  // namespace Engine
