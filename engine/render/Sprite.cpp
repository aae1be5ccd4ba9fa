/*
 * Turns a scene file's sprite value into a Sprite that always has a texture and a positive scale.
 * FieldCodec::Read() accepts null, a path or a record, and fetches the texture through
 * LoadSpriteTexture(), which keeps one per path in the current World, so sprites naming the same
 * path share it. The constructor replaces unusable arguments, so size() can divide without a
 * check.
 */
#include "engine/render/Sprite.h"

#include <map>

#include "engine/scene/World.h"

namespace Engine {

namespace {
/// Textures loaded for sprites, one per asset path and World.
struct SpriteTextures {
    std::map<std::string, std::shared_ptr<Texture2D>> loaded;
};

std::shared_ptr<Texture2D> LoadSpriteTexture(const std::string& assetPath, LoadContext& ctx,
                                             const std::string& path) {
    World* w = World::Current();
    // Without a current World there is nowhere to keep the texture, so each call loads it again.
    SpriteTextures* cache = w ? &w->System<SpriteTextures>() : nullptr;
    if (cache) {
        if (auto it = cache->loaded.find(assetPath); it != cache->loaded.end()) return it->second;
    }
    std::string error;
    auto tex = Texture2D::Load(assetPath, &error);
    if (!tex) {
        ctx.Report(path, error + "; the missing-texture checker draws instead");
        tex = Texture2D::Missing();
    }
    // The checker is stored for a failed path too, so later sprites with that path neither retry
    // the load nor repeat the report while this World's cache lives.
    if (cache) cache->loaded[assetPath] = tex;
    return tex;
}
}  // namespace

Sprite::Sprite(std::shared_ptr<Texture2D> texture, glm::vec4 rect, glm::vec2 pivot,
               float pixelsPerUnit)
    : m_texture(texture ? std::move(texture) : Texture2D::Missing()),
      m_rect(rect),
      m_pivot(pivot),
      m_pixelsPerUnit(pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    if (!texture) texture = Texture2D::Missing();
    glm::vec4 rect(0.f, 0.f, static_cast<float>(texture->width()),
                   static_cast<float>(texture->height()));
    return std::make_shared<Sprite>(std::move(texture), rect, glm::vec2(0.5f), 100.f);
}

glm::vec2 Sprite::size() const {
    // A rectangle of 200 x 100 pixels at 100 pixels per unit is 2 x 1 units.
    return glm::vec2(m_rect.z, m_rect.w) / m_pixelsPerUnit;
}

void FieldCodec<std::shared_ptr<Sprite>>::Read(std::shared_ptr<Sprite>& dst, const Json& j,
                                               LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
        dst = nullptr;
    } else if (j.is_string()) {
        dst = Sprite::Create(LoadSpriteTexture(j.get<std::string>(), ctx, path));
    } else if (j.is_object()) {
        std::string texPath;
        if (auto it = j.find("texture"); it != j.end())
            FieldCodec<std::string>::Read(texPath, *it, ctx, path + ".texture");
        // With no path read, the checker is used directly and the loader is not asked.
        auto tex = texPath.empty() ? Texture2D::Missing()
                                   : LoadSpriteTexture(texPath, ctx, path + ".texture");
        float ppu = 100.f;
        glm::vec2 pivot(0.5f);
        if (auto it = j.find("pixelsPerUnit"); it != j.end())
            FieldCodec<float>::Read(ppu, *it, ctx, path + ".pixelsPerUnit");
        if (auto it = j.find("pivot"); it != j.end())
            FieldCodec<glm::vec2>::Read(pivot, *it, ctx, path + ".pivot");
        // A record has no key for a rectangle, so its sprite spans the whole texture.
        glm::vec4 rect(0.f, 0.f, static_cast<float>(tex->width()),
                       static_cast<float>(tex->height()));
        dst = std::make_shared<Sprite>(tex, rect, pivot, ppu);
    } else {
        // The previous sprite stays in place here, unlike null, which clears it.
        ctx.Report(path,
                   "expected a sprite (a texture path or a record), found " + detail::JsonKind(j));
    }
}

}  // namespace Engine
