/*
 * Turns the sprite, rectangle, tint and fill settings into quads on the UI draw list. Populate
 * first settles the rectangle and the texture area, then adds one quad for a whole or straight-cut
 * image, or a fan of quads for a radial fill. Positions stay in local units until a quad is
 * written, and texture coordinates are derived from them, so a partial fill crops the picture
 * instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Image::Reflect(FieldList& f) {
    Graphic::Reflect(f);
    f.Field("m_sprite", &Image::m_sprite)
        .Field("m_type", &Image::m_type)
        .Field("m_fillMethod", &Image::m_fillMethod)
        .Field("m_fillOrigin", &Image::m_fillOrigin)
        .Field("m_fillAmount", &Image::m_fillAmount)
        .Field("m_preserveAspect", &Image::m_preserveAspect);
}
ENGINE_REGISTER_COMPONENT(Image, "Image");

void Image::SetFillAmount(float amount) {
    // std::clamp lets NaN through, so any value that is not finite becomes 0 first.
    m_fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
}

namespace {
// Point on the rectangle's border in direction `angle` (radians, 0 = up, clockwise).
glm::vec2 BorderPoint(const UIRect& r, float angle) {
    const glm::vec2 c = r.center();
    const glm::vec2 half = r.size * 0.5f;
    const glm::vec2 dir(std::sin(angle), std::cos(angle));
    // Distance along `dir` to the vertical sides, and below to the horizontal ones; the nearer is
    // where the ray leaves the rectangle. A direction parallel to a pair of sides gets a huge
    // distance instead of a division by zero.
    const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
    const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
    return c + dir * std::min(tx, ty);
}
}  // namespace

void Image::Populate(UIDrawList& list, const RectTransform::Frame& frame, float ppu,
                     float alpha) const {
    const std::shared_ptr<Sprite>& sp = m_sprite;
    UIRect r = frame.local;
    glm::vec4 uv(0, 0, 1, 1);
    if (sp && sp->texture() && sp->texture()->width() > 0 && sp->texture()->height() > 0) {
        const glm::vec2 tex(static_cast<float>(sp->texture()->width()),
                            static_cast<float>(sp->texture()->height()));
        const glm::vec4 px = sp->rect();
        // Stored as origin and size, not as two corners: the pixel rectangle (64, 0, 32, 32) of a
        // 128 by 64 texture gives (0.5, 0, 0.25, 0.5).
        uv = {px.x / tex.x, px.y / tex.y, px.z / tex.x, px.w / tex.y};
    }
    if (m_preserveAspect && sp) {
        const glm::vec2 px(sp->rect().z, sp->rect().w);
        if (px.x > 0 && px.y > 0 && r.size.x > 0 && r.size.y > 0) {
            // Shrinks the longer side and centres the result: a square sprite in a 200 by 100
            // rectangle is drawn 100 by 100, moved in by 50.
            const float want = px.x / px.y;
            glm::vec2 size = r.size;
            if (size.x / size.y > want)
                size.x = size.y * want;
            else
                size.y = size.x / want;
            r.min += (r.size - size) * 0.5f;
            r.size = size;
        }
    }
    Color c = m_color;
    c.a *= alpha;
    auto tex = sp ? sp->texture() : nullptr;
    auto uvAt = [&](const glm::vec2& p) {
        const glm::vec2 t = r.size.x > 0 && r.size.y > 0 ? (p - r.min) / r.size : glm::vec2(0.f);
        return glm::vec2(uv.x + t.x * uv.z, uv.y + t.y * uv.w);
    };
    auto emit = [&](const glm::vec2& a, const glm::vec2& b) {
        UIQuad& q = list.AddRect(ToScreen(frame, ppu, a), ToScreen(frame, ppu, b), uvAt(a), uvAt(b),
                                 c, tex);
        q.sourceId = gameObject()->GetInstanceID();
    };

    // A full image needs no cutting, whatever its fill method, so it stays a single quad.
    if (m_type != Type::Filled || m_fillAmount >= 1.f) {
        emit(r.min, r.max());
        return;
    }
    // Clamped again because m_fillAmount is a public field that can be set without SetFillAmount.
    const float amount = std::clamp(m_fillAmount, 0.f, 1.f);
    if (amount <= 0.f) return;
    if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
        const int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 a = r.min, b = r.max();
        // At amount 0.25 a 200 wide image keeps its first 50 units for origin 0 and its last 50
        // for any other origin.
        if (m_fillOrigin == 0)
            b[axis] = r.min[axis] + r.size[axis] * amount;
        else
            a[axis] = r.max()[axis] - r.size[axis] * amount;
        emit(a, b);
        return;
    }
    // Radial: a fan of triangles from the centre to the border, each a quad whose last two
    // corners coincide. Border corners inside the swept angle are fan vertices.
    const float PI = 3.14159265358979f;
    const float end = amount * 2.f * PI;
    const glm::vec2 centre = r.center();
    std::vector<float> angles{0.f};
    // Clockwise from the top: upper right, lower right, lower left, upper left. The order is
    // ascending, so the fan's angles need no sorting.
    const float cornerAngles[4] = {
        std::atan2(r.size.x, r.size.y), PI - std::atan2(r.size.x, r.size.y),
        PI + std::atan2(r.size.x, r.size.y), 2 * PI - std::atan2(r.size.x, r.size.y)};
    // Without these vertices a straight edge would cut the corner off. Half of a square gives the
    // angles 0, 45, 135 and 180 degrees, so three quads.
    for (float a : cornerAngles) {
        if (a < end) angles.push_back(a);
    }
    angles.push_back(end);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 p0 = BorderPoint(r, angles[i]);
        const glm::vec2 p1 = BorderPoint(r, angles[i + 1]);
        UIQuad q;
        const glm::vec2 pts[4] = {centre, p0, p1, p1};
        for (int k = 0; k < 4; ++k) {
            q.position[k] = ToScreen(frame, ppu, pts[k]);
            q.uv[k] = uvAt(pts[k]);
        }
        q.color = c;
        q.texture = tex;
        q.sourceId = gameObject()->GetInstanceID();
        list.quads.push_back(std::move(q));
    }
}

}  // namespace Engine
