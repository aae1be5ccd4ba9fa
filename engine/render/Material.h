#pragma once
// A material: a shader by name, colour and float parameters by name, and a main texture.
// Materials are shared assets held by std::shared_ptr: renderers that list the same material
// share its colours (a renderer's `sharedMaterial()`), while `Renderer::material()` gives that
// renderer its own copy on first use.
//
// In scene files a material is either a resource path of a material file
// ("Materials/Box" -> assets/Resources/Materials/Box.json), shared by everything in the World
// that names it, or an inline record; both have the form
//   {"shader": "Standard", "color": [1,1,1], "_Colour1": "#FF8800", "_Glossiness": 0.5,
//    "texture": "Textures/dots.png"}

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class Material {
public:
    explicit Material(std::string shaderName = "Standard");
    /// A copy with its own parameters (an instance).
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    static std::shared_ptr<Material> Create(std::string shaderName = "Standard") {
        return std::make_shared<Material>(std::move(shaderName));
    }

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    const std::string& shaderName() const { return m_shaderName; }
    void SetShader(std::string shaderName);
    /// The shader to draw with: the named one, or the error shader when there is none by that
    /// name (logged once per material and name).
    const Shader& shader() const;
    bool HasShader() const { return Shader::Find(m_shaderName) != nullptr; }

    /// The main colour, "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    void SetColor(const std::string& property, const Color& c);
    /// The value set, else the shader's default, else transparent black.
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property, float fallback = 0.f) const;
    /// True when the shader declares the property or a value was set.
    bool HasProperty(const std::string& property) const;
    const std::map<std::string, Color>& colors() const { return m_colors; }

    /// Null when the material has no texture.
    const std::shared_ptr<Texture2D>& mainTexture() const { return m_mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture2D> texture);
    /// Asset path of the texture, when it came from one; a path that could not be loaded keeps
    /// the path and draws the missing-texture checker.
    const std::string& mainTexturePath() const { return m_mainTexturePath; }
    bool textureMissing() const { return m_textureMissing; }
    /// The texture to sample: the main texture, the checker when it failed to load, else white.
    const std::shared_ptr<Texture2D>& TextureToDraw() const;

    /// Fills the material from a material record; problems go to `ctx`.
    void ReadJson(const Json& j, LoadContext& ctx, const std::string& path);

    /// Increases with every change.
    std::uint64_t version() const { return m_version; }

private:
    std::string m_name;
    std::string m_shaderName;
    std::map<std::string, Color> m_colors;
    std::map<std::string, float> m_floats;
    std::shared_ptr<Texture2D> m_mainTexture;
    std::string m_mainTexturePath;
    bool m_textureMissing = false;
    mutable std::string m_reportedMissingShader;
    std::uint64_t m_version = 1;
};

/// Material files loaded by resource path, one shared instance each per World.
class MaterialLibrary {
public:
    /// The shared material of a resource path; null (reported to `ctx`) when absent or broken.
    static std::shared_ptr<Material> Load(const std::string& resourcePath, LoadContext& ctx,
                                          const std::string& path);
    std::map<std::string, std::shared_ptr<Material>> m_loaded;
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(std::shared_ptr<Material>& dst, const Json& j, LoadContext& ctx,
                     const std::string& path);
    /// Clones share their original's materials.
    static void Copy(std::shared_ptr<Material>& dst, const std::shared_ptr<Material>& src,
                     CloneContext&) {
        dst = src;
    }
};

}  // namespace Engine
