#pragma once
// The shaders a material can name. The set is fixed (the back ends carry the programs); a
// material naming another shader draws with the visible error shader (magenta), and the
// missing name is logged once.
//   "Standard", "Vantro/Lit"   lit, vertically graded between "_Colour1" (top) and "_Colour2"
//                              (bottom) times "_Color" and the texture, with a rim of "_Colour3"
//                              weighted by its alpha
//   "Unlit/Color", "Vantro/Unlit"   "_Color" times texture times vertex colour, no lighting
//   "Vantro/Line", "Sprites/Default"  unlit with vertex colours, blended by alpha (lines, trails,
//                              sprites)

#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

enum class ShaderKind { Lit, Unlit, Transparent, Error };

struct ShaderProperty {
    std::string name;
    Color defaultValue;
};

class Shader {
public:
    /// The shader of that name, null when there is none.
    static const Shader* Find(const std::string& name);
    /// What a material with a missing shader draws with.
    static const Shader& ErrorShader();
    static constexpr Color ERROR_COLOR{1.f, 0.f, 1.f, 1.f};

    const std::string& name() const { return m_name; }
    ShaderKind kind() const { return m_kind; }
    /// Colour properties the shader reads, with their defaults.
    const std::vector<ShaderProperty>& colorProperties() const { return m_colors; }
    const ShaderProperty* FindProperty(const std::string& name) const;

    Shader(std::string name, ShaderKind kind, std::vector<ShaderProperty> colors)
        : m_name(std::move(name)), m_kind(kind), m_colors(std::move(colors)) {}

private:
    std::string m_name;
    ShaderKind m_kind;
    std::vector<ShaderProperty> m_colors;
};

}  // namespace Engine
