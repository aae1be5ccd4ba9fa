/*
 * Builds sprites from asset paths or ready textures, putting the checker texture in place of one
 * that is absent.
 */
#include "engine/ui/Sprite.h"

#include <map>
#include <mutex>

#include "engine/Log.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Load(const std::string& assetPath) {
    // Weak pointers let a sprite die with its last user; a later Load of that path then builds it
    // again.
    static std::map<std::string, std::weak_ptr<Sprite>> s_cache;
    if (auto it = s_cache.find(assetPath); it != s_cache.end()) {
        if (auto alive = it->second.lock()) return alive;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = assetPath;
    std::string error;
    sprite->texture = Texture2D::Load(assetPath, &error);
    if (!sprite->texture) {
        Log::Error("sprite '" + assetPath + "' could not be loaded (" + error +
                   "); drawing the missing-texture checker instead: add the image under assets/");
        sprite->texture = Texture2D::Missing();
        sprite->missing = true;
    }
    // Failures are cached too, so the error is not logged again while that sprite lives.
    s_cache[assetPath] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture ? std::move(texture) : Texture2D::Missing();
    return sprite;
}

glm::vec2 Sprite::PixelSize() const {
    if (!texture) return glm::vec2(0.f);
    // A uvRect of {0, 0, 0.5, 1} on a 64x32 texture gives 32x32.
    return {uvRect.z * static_cast<float>(texture->width()), uvRect.w * static_cast<float>(texture->height())};
}

}  // namespace Engine
