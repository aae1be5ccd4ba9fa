/*
 * Serves shaders from a fixed table that is built on first use and not changed afterwards, so
 * pointers from Find stay valid until the program exits. The error shader is kept outside the
 * table, so looking up its name gives null.
 */
#include "engine/render/Shader.h"

#include <map>

namespace Engine {

namespace {

std::vector<ShaderProperty> LitProperties() {
    // The last colour has alpha 0, so the rim it weights stays off until a material sets it.
    return {{"_Color", Color::White()},
            {"_Colour1", Color::White()},
            {"_Colour2", Color::White()},
            {"_Colour3", Color(1.f, 1.f, 1.f, 0.f)}};
}

const std::map<std::string, Shader>& Table() {
    // A function-local static is initialised once, even with several threads calling, and is ready
    // for callers that run during static initialisation.
    static const std::map<std::string, Shader> table = [] {
        std::map<std::string, Shader> t;
        for (const char* n : {"Standard", "Vantro/Lit"})
            t.emplace(n, Shader(n, ShaderKind::Lit, LitProperties()));
        for (const char* n : {"Unlit/Color", "Unlit/Texture", "Vantro/Unlit"}) {
            t.emplace(n, Shader(n, ShaderKind::Unlit, {{"_Color", Color::White()}}));
        }
        for (const char* n : {"Vantro/Line", "Vantro/Trail", "Sprites/Default"}) {
            t.emplace(n, Shader(n, ShaderKind::Transparent, {{"_Color", Color::White()}}));
        }
        return t;
    }();
    return table;
}

}  // namespace

const Shader* Shader::Find(const std::string& name) {
    const auto& t = Table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

const Shader& Shader::ErrorShader() {
    static const Shader s("Hidden/Error", ShaderKind::Error, {{"_Color", ERROR_COLOR}});
    return s;
}

const ShaderProperty* Shader::FindProperty(const std::string& name) const {
    for (const ShaderProperty& p : m_colors) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace Engine
