/*
 * Holds a shader name with parameter overrides, and builds materials from JSON. The shader is
 * looked up by name when needed, so a material can exist before or without its shader. A field in
 * a scene file enters through FieldCodec, which either fills a new material from an inline record
 * or asks MaterialLibrary for a file's shared instance; both paths end in ReadJson. Setters and
 * ReadJson raise the version so that a change can be noticed by comparing numbers.
 */
#include "engine/render/Material.h"

#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"

namespace Engine {

Material::Material(std::string shaderName) : m_shaderName(std::move(shaderName)) {}

void Material::SetShader(std::string shaderName) {
    m_shaderName = std::move(shaderName);
    ++m_version;
}

const Shader& Material::shader() const {
    if (const Shader* s = Shader::Find(m_shaderName)) return *s;
    // Remembering the reported name keeps a missing shader from logging again on each lookup. The
    // member is mutable because this happens in a const call.
    if (m_reportedMissingShader != m_shaderName) {
        m_reportedMissingShader = m_shaderName;
        Log::Error("Material '" + m_name + "': no shader named '" + m_shaderName +
                   "'; drawing with the error shader");
    }
    return Shader::ErrorShader();
}

void Material::SetColor(const std::string& property, const Color& c) {
    m_colors[property] = c;
    ++m_version;
}

Color Material::GetColor(const std::string& property) const {
    // A value set on the material wins over the shader's default, even if the shader does not
    // declare that property.
    if (auto it = m_colors.find(property); it != m_colors.end()) return it->second;
    if (const Shader* s = Shader::Find(m_shaderName)) {
        if (const ShaderProperty* p = s->FindProperty(property)) return p->defaultValue;
    }
    return Color::Clear();
}

void Material::SetFloat(const std::string& property, float value) {
    m_floats[property] = value;
    ++m_version;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = m_floats.find(property);
    // Unlike GetColor, this does not consult the shader: an unset float gives the caller's
    // fallback.
    return it == m_floats.end() ? fallback : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    if (m_colors.count(property) || m_floats.count(property)) return true;
    if (property == "_MainTex") return true;
    const Shader* s = Shader::Find(m_shaderName);
    return s && s->FindProperty(property);
}

void Material::SetMainTexture(std::shared_ptr<Texture2D> texture) {
    m_mainTexture = std::move(texture);
    // The path and the missing flag describe a texture loaded by ReadJson. Clearing them means
    // that setting a null texture draws white and not the checker.
    m_mainTexturePath.clear();
    m_textureMissing = false;
    ++m_version;
}

const std::shared_ptr<Texture2D>& Material::TextureToDraw() const {
    if (m_mainTexture) return m_mainTexture;
    return m_textureMissing ? Texture2D::Missing() : Texture2D::White();
}

void Material::ReadJson(const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) {
        ctx.Report(path,
                   "a material must be a record or a resource path, found " + detail::JsonKind(j));
        return;
    }
    // Keys absent from the record keep their present values. The named keys are tested before the
    // value's type, as a "texture" string would otherwise be read as a colour parameter.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const std::string here = path + "." + key;
        if (key == "name") {
            FieldCodec<std::string>::Read(m_name, *it, ctx, here);
        } else if (key == "shader") {
            std::string s;
            FieldCodec<std::string>::Read(s, *it, ctx, here);
            if (!Shader::Find(s))
                ctx.Report(here, "no shader named '" + s + "'; the error shader draws it");
            // An unknown name is stored all the same, so the material picks the shader up if it
            // can be found later.
            m_shaderName = s;
        } else if (key == "color") {
            Color c;
            FieldCodec<Color>::Read(c, *it, ctx, here);
            m_colors["_Color"] = c;
        } else if (key == "texture") {
            std::string texPath;
            FieldCodec<std::string>::Read(texPath, *it, ctx, here);
            // An empty path leaves the present texture as it is.
            if (texPath.empty()) continue;
            std::string error;
            m_mainTexture = Texture2D::Load(texPath, &error);
            m_mainTexturePath = texPath;
            m_textureMissing = !m_mainTexture;
            if (!m_mainTexture)
                ctx.Report(here, error + "; the missing-texture checker draws instead");
        } else if (it->is_number()) {
            m_floats[key] = it->get<float>();
        } else if (it->is_array() || it->is_string()) {
            // Other keys are sorted by the type of their value: "_Glossiness": 0.5 becomes a
            // float, while "_Colour1": "#FF8800" or an array goes to the colour reader.
            Color c;
            FieldCodec<Color>::Read(c, *it, ctx, here);
            m_colors[key] = c;
        } else {
            ctx.Report(here, "a material parameter must be a colour or a number");
        }
    }
    ++m_version;
}

std::shared_ptr<Material> MaterialLibrary::Load(const std::string& resourcePath, LoadContext& ctx,
                                                const std::string& path) {
    World* world = World::Current();
    // Without a current World there is nowhere to share from, so each call builds a separate
    // material.
    MaterialLibrary* lib = world ? &world->System<MaterialLibrary>() : nullptr;
    if (lib) {
        if (auto it = lib->m_loaded.find(resourcePath); it != lib->m_loaded.end())
            return it->second;
    }
    auto text = Resources::LoadText(resourcePath);
    if (!text) {
        ctx.Report(path, "no material resource '" + resourcePath + "'");
        return nullptr;
    }
    // The false argument turns parse exceptions off; bad text gives a discarded value, tested
    // next.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        ctx.Report(path, "material resource '" + resourcePath + "' is not JSON");
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    // Set before ReadJson so that a "name" key in the file can replace it.
    m->SetName(resourcePath);
    // Problems are gathered under the resource's own name, then passed on against the field that
    // asked for it. A later cache hit does not report them again.
    LoadContext inner(resourcePath);
    m->ReadJson(j, inner, "");
    for (const std::string& p : inner.problems()) ctx.Report(path, p);
    // Only a parsed material is cached, so a missing or malformed file is tried and reported again
    // on the next request.
    if (lib) lib->m_loaded[resourcePath] = m;
    return m;
}

void FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& dst, const Json& j,
                                                 LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
        dst = nullptr;
    } else if (j.is_string()) {
        dst = MaterialLibrary::Load(j.get<std::string>(), ctx, path);
    } else if (j.is_object()) {
        auto m = std::make_shared<Material>();
        m->ReadJson(j, ctx, path);
        dst = std::move(m);
    } else {
        // A value of the wrong type leaves the destination unchanged, whereas a path that fails to
        // load sets it to null.
        ctx.Report(path, "expected a material (a resource path or a record), found " +
                             detail::JsonKind(j));
    }
}

}  // namespace Engine
