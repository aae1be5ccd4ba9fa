#pragma once
// A canvas: the root of a UI tree drawn over the world in screen space. The root canvas covers
// the screen; its units are screen pixels divided by the scale factor, which follows the scaler
// settings (constant, or scaled from a reference resolution matching width or height). Canvases
// draw in order of sorting layer, then sorting order, then creation; a nested canvas with
// `m_overrideSorting` sorts on its own, otherwise it draws as part of its parent canvas.

#include <glm/glm.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class Canvas final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    static void Reflect(FieldList& f);
    void Awake() override;

    /// True when no canvas is above this one.
    bool isRootCanvas() const;
    /// The root canvas of this one (itself when root).
    Canvas* rootCanvas() const;
    /// Screen pixels per canvas unit (taken from the root canvas).
    float scaleFactor() const;
    /// Sorting rank: sorting layer's rank and order of the canvas that sorts this one.
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(const std::string& name) { m_sortingLayerName = name; }
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }
    /// This canvas when it sorts itself (root or override), else the canvas it draws with.
    const Canvas* SortingCanvas() const;

    glm::vec2 referenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(const glm::vec2& r) { m_referenceResolution = r; }

    /// Screen pixels to root-canvas units and back.
    glm::vec2 ScreenToCanvas(const glm::vec2& pixel) const { return pixel / scaleFactor(); }
    glm::vec2 CanvasToScreen(const glm::vec2& point) const { return point * scaleFactor(); }
    /// The screen's safe area in this canvas's units: x, y, width, height.
    glm::vec4 SafeAreaInCanvasUnits() const;

    /// Scale factor of a root canvas (1 for null).
    static float ScaleFactorOf(const Canvas* canvas);
    /// Screen size divided by the scale factor of `canvas`'s root (pixels for null).
    static glm::vec2 ScreenSizeInCanvasUnits(const Canvas* canvas);
    /// Creation rank, for stable ordering of canvases with equal sorting.
    long creationIndex() const { return m_creationIndex; }

    // Editor-set fields.
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    ScaleMode m_scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 m_referenceResolution{720.f, 1280.f};
    /// 0 matches the width, 1 the height, values between blend logarithmically.
    float m_matchWidthOrHeight = 0.5f;
    /// Pixels per unit in ConstantPixelSize mode.
    float m_constantScaleFactor = 1.f;

private:
    long m_creationIndex = 0;
};

}  // namespace Engine
