/*
 * Draws meshes through OpenGL in an SDL window or, when offscreen, into a framebuffer object that
 * can be read back. Creation sets up the window, context and four shader programs; a frame then
 * runs from BeginFrame through BeginCamera and its Draw calls to EndFrame. BeginCamera stores the
 * camera state that later draws read, so it has to come before them. Draw uploads meshes and
 * textures on first use or when their version changes, and EndFrame frees the GPU copies whose
 * owners are gone. The GL calls act on the current context, which BeginFrame selects.
 */
#include "engine/render/GLRenderBackend.h"

// Has to be defined before the GL header, which declares the function prototypes called below only
// when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/io/Log.h"

namespace Engine {

namespace {

// Written once for GLSL ES 3.00 and GLSL 3.30 core; the first line is added when compiling.
const char* const VERTEX_SHADER = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec2 u_gradient;  // lowest local y of the mesh, 1 / its height
out vec3 v_normal;
out vec3 v_worldPos;
out vec4 v_color;
out vec2 v_uv;
out float v_height;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_color = a_color;
    v_uv = a_uv;
    v_height = (a_position.y - u_gradient.x) * u_gradient.y;
    gl_Position = u_viewProj * world;
}
)";

// Lit: a vertical gradient from _Colour2 (bottom) to _Colour1 (top) times _Color, the texture
// and the vertex colour; one directional light plus ambient; a rim of _Colour3 weighted by its
// alpha.
const char* const LIT_FRAGMENT = R"(
in vec3 v_normal;
in vec3 v_worldPos;
in vec4 v_color;
in vec2 v_uv;
in float v_height;
uniform vec4 u_color;
uniform vec4 u_colour1;
uniform vec4 u_colour2;
uniform vec4 u_colour3;
uniform vec3 u_ambient;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_cameraPos;
uniform sampler2D u_tex;
out vec4 fragColor;
void main() {
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    vec3 n = length(v_normal) > 1e-6 ? normalize(v_normal) : toEye;
    vec4 albedo = u_color * mix(u_colour2, u_colour1, clamp(v_height, 0.0, 1.0)) * TEXEL * v_color;
    float diffuse = max(dot(n, -u_lightDir), 0.0);
    vec3 lit = albedo.rgb * (u_ambient + u_lightColor * diffuse);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * u_colour3.a;
    fragColor = vec4(mix(lit, u_colour3.rgb, clamp(rim, 0.0, 1.0)), albedo.a);
}
)";

// Unlit, also for lines, trails and sprites (blended when transparent) and the error shader
// (drawn with a magenta colour and a white texture).
const char* const UNLIT_FRAGMENT = R"(
in vec3 v_normal;
in vec3 v_worldPos;
in vec4 v_color;
in vec2 v_uv;
in float v_height;
uniform vec4 u_color;
uniform sampler2D u_tex;
out vec4 fragColor;
void main() {
    fragColor = u_color * TEXEL * v_color;
}
)";

// Tried in this order. Each entry starts with its version line because GLSL accepts only comments
// and white space before that directive; the defines and the shader body follow.
const char* const HEADERS[] = {"#version 300 es\nprecision highp float;\n", "#version 330 core\n"};
// Each fragment shader is built twice: sampling its texture, and without a sampler for materials
// drawn with the plain white texture (most of them), whose texel is exactly one. Sampling is
// much of a fragment's cost in software GL.
const char* const TEXTURED = "#define TEXEL texture(u_tex, v_uv)\n";
// The fragment bodies multiply by TEXEL, so a constant of one gives the same colour as sampling a
// white texture.
const char* const UNTEXTURED = "#define TEXEL vec4(1.0)\n";

// Joins header, defines and body into one shader source. Returns 0 on failure with the compiler's
// message in `log`, cut to the buffer size; the failed shader object is deleted here, so the
// caller has nothing to release.
GLuint Compile(GLenum type, const char* header, const char* defines, const char* body,
               std::string& log) {
    GLuint s = glCreateShader(type);
    const char* parts[] = {header, defines, body};
    // The null length array tells GL that each part is a zero-terminated string.
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {0};
        glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

/// Builds a program, trying each GLSL dialect; 0 with the compiler's words in `error`.
/// `dialect` receives the header's version line that worked.
GLuint BuildProgram(const char* fragment, const char* defines, std::string& error,
                    std::string& dialect) {
    // Overwritten by each failed attempt, so when both dialects fail the caller gets the message
    // from the last one.
    std::string log;
    for (const char* header : HEADERS) {
        GLuint vs = Compile(GL_VERTEX_SHADER, header, "", VERTEX_SHADER, log);
        // The fragment shader is skipped when the vertex shader failed, which keeps the vertex
        // shader's message in `log`.
        GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, header, defines, fragment, log) : 0;
        if (!vs || !fs) {
            if (vs) glDeleteShader(vs);
            continue;
        }
        GLuint p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        glLinkProgram(p);
        // After linking, the program no longer needs these handles. GL only marks an attached
        // shader for deletion and frees it together with the program, so this serves both the
        // success and the failure path.
        glDeleteShader(vs);
        glDeleteShader(fs);
        // Link status is checked explicitly: some drivers report compile errors only here.
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (ok) {
            // Keeps the header up to its first line break, for instance "#version 330 core".
            dialect = std::string(header).substr(0, std::string(header).find('\n'));
            return p;
        }
        char buf[2048] = {0};
        glGetProgramInfoLog(p, sizeof buf - 1, nullptr, buf);
        log = buf;
        glDeleteProgram(p);
    }
    error = log;
    return 0;
}

// A linked program and its uniform locations. A location stays -1 when the shader lacks that
// uniform or the compiler removed it as unused: the unlit programs have no light, and the
// untextured ones have no use for u_tex.
struct Program {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, normalMatrix = -1, gradient = -1, color = -1, colour1 = -1,
          colour2 = -1, colour3 = -1, ambient = -1, lightDir = -1, lightColor = -1, cameraPos = -1,
          tex = -1;
    // Call after a successful link with `id` set, since locations are assigned by linking and
    // belong to that one program.
    void Locate() {
        model = glGetUniformLocation(id, "u_model");
        viewProj = glGetUniformLocation(id, "u_viewProj");
        normalMatrix = glGetUniformLocation(id, "u_normalMatrix");
        gradient = glGetUniformLocation(id, "u_gradient");
        color = glGetUniformLocation(id, "u_color");
        colour1 = glGetUniformLocation(id, "u_colour1");
        colour2 = glGetUniformLocation(id, "u_colour2");
        colour3 = glGetUniformLocation(id, "u_colour3");
        ambient = glGetUniformLocation(id, "u_ambient");
        lightDir = glGetUniformLocation(id, "u_lightDir");
        lightColor = glGetUniformLocation(id, "u_lightColor");
        cameraPos = glGetUniformLocation(id, "u_cameraPos");
        tex = glGetUniformLocation(id, "u_tex");
    }
};

// Skips uniforms the current program lacks, so Draw can pass the gradient and rim colours without
// asking which shader is in use. The program must already be bound.
void SetColor(GLint loc, const Color& c) {
    if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}

}  // namespace

// GL state behind the backend: programs, offscreen target, upload caches and the current camera.
// The framebuffer id stays 0 in windowed mode, and binding 0 selects the window's own framebuffer.
struct GLRenderBackend::Impl {
    Program lit, unlit, plainLit, plainUnlit;  // plain: without a texture
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    // GPU copy of one mesh. The weak owner lets the mesh be destroyed while cached, and the
    // version tells whether the buffers still match its data.
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        std::uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLenum indexType = GL_UNSIGNED_SHORT;
        std::vector<std::pair<std::size_t, GLsizei>> ranges;  // byte offset and count per submesh
    };
    struct GpuTexture {
        std::weak_ptr<const Texture2D> owner;
        std::uint64_t version = 0;
        GLuint id = 0;
    };
    // Keyed by address, which a new object may reuse after the old one is destroyed. A key match
    // alone therefore proves nothing, and lookups also compare the owner and the version.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture2D*, GpuTexture> textures;
    CameraState camera;
    // Projection times view, computed once per camera and reused by each draw.
    glm::mat4 viewProj{1.f};

    // Deletes the buffers and zeroes their names, so that Upload sees the entry as empty. GL
    // ignores a name of 0, which makes a repeated call harmless.
    static void Free(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        m.vao = m.vbo = m.ibo = 0;
    }

    // Returns the GPU copy of a mesh, rebuilding it when the entry is new, its address now belongs
    // to another mesh, or the version moved on. A rebuild replaces all buffers and adds one to
    // `uploads`. The reference stays valid while other meshes are added, because unordered_map
    // does not move its elements, but not after Collect erases the entry.
    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh, int& uploads) {
        GpuMesh& g = meshes[mesh.get()];
        if (g.owner.lock() == mesh && g.version == mesh->version() && g.vao) return g;
        if (g.vao) Free(g);
        g.owner = mesh;
        g.version = mesh->version();
        ++uploads;
        const std::size_t n = static_cast<std::size_t>(mesh->vertexCount());
        const auto& v = mesh->vertices();
        const auto& nr = mesh->normals();
        const auto& c = mesh->colors();
        const auto& uv = mesh->uv(0);
        // Interleaves 12 floats per vertex: position 3, normal 3, colour 4 and texture coordinate
        // 2.
        std::vector<float> data(n * 12);
        for (std::size_t i = 0; i < n; ++i) {
            float* d = &data[i * 12];
            d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z;
            // An optional stream whose length differs from the vertex count is replaced by a
            // default, so nothing is read past its end. A zero normal makes the lit shader use the
            // direction to the eye, and a white colour leaves the material's colour unchanged.
            glm::vec3 nn = nr.size() == n ? nr[i] : glm::vec3(0.f);
            d[3] = nn.x, d[4] = nn.y, d[5] = nn.z;
            Color cc = c.size() == n ? c[i] : Color::White();
            d[6] = cc.r, d[7] = cc.g, d[8] = cc.b, d[9] = cc.a;
            glm::vec2 t = uv.size() == n ? uv[i] : glm::vec2(0.f);
            d[10] = t.x, d[11] = t.y;
        }
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STATIC_DRAW);
        const GLsizei stride = 12 * sizeof(float);
        // Component counts in the order of the shader's attribute locations 0 to 3. With 4-byte
        // floats the byte offsets come to 0, 12, 24 and 40 within a stride of 48. Changing the
        // packing above means changing this table and the vertex shader too.
        const GLint sizes[4] = {3, 3, 4, 2};
        std::size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset));
            offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
        }
        // Validation guarantees every index is below the vertex count, so 16 bits hold them
        // whenever the mesh asks for 16 bits.
        const bool wide = mesh->indexFormat() == IndexFormat::UInt32;
        g.indexType = wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        const std::size_t indexSize = wide ? 4 : 2;
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(mesh->triangleIndexCount()) *
                                          indexSize);
        g.ranges.clear();
        std::size_t at = 0;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& tris = mesh->GetTriangles(s);
            // Records the byte offset where this submesh starts, as glDrawElements expects, and
            // its index count. Two submeshes of 6 and 3 indices at 16 bits give (0, 6) and (12,
            // 3).
            g.ranges.emplace_back(at * indexSize, static_cast<GLsizei>(tris.size()));
            for (std::uint32_t idx : tris) {
                if (wide) {
                    std::memcpy(&indices[at * 4], &idx, 4);
                } else {
                    std::uint16_t small = static_cast<std::uint16_t>(idx);
                    std::memcpy(&indices[at * 2], &small, 2);
                }
                ++at;
            }
        }
        glGenBuffers(1, &g.ibo);
        // Bound while the vertex array is still bound, because the vertex array remembers its
        // index buffer. Draw then needs to bind only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size()),
                     indices.data(), GL_STATIC_DRAW);
        // Unbound so that later buffer bindings cannot alter this mesh's vertex array.
        glBindVertexArray(0);
        return g;
    }

    // Returns the GL texture for `tex`, uploading it when the entry is new or out of date. Unlike
    // a mesh, a stale entry keeps its GL name and only has its image replaced. The texture is left
    // bound only after an upload, so the caller still has to bind the returned name.
    GLuint Texture(const std::shared_ptr<Texture2D>& tex, int& uploads) {
        GpuTexture& g = textures[tex.get()];
        if (g.owner.lock() == tex && g.version == tex->version() && g.id) return g.id;
        if (!g.id) glGenTextures(1, &g.id);
        g.owner = tex;
        g.version = tex->version();
        ++uploads;
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, tex->pixels().data());
        // The missing-texture checker stays crisp; real textures are filtered.
        const GLint filter = tex == Texture2D::Missing() ? GL_NEAREST : GL_LINEAR;
        // The default minifying filter expects mipmaps, and only level 0 is uploaded here. Without
        // this setting the texture would be incomplete and could not be sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return g.id;
    }

    // Frees the GPU copies of meshes and textures whose last owner has let go. It needs a current
    // context, and it steps on with the iterator that erase returns, since the erased one is no
    // longer valid.
    void Collect() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                Free(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// Builds a ready backend, or returns null with the reason in `error` when that pointer is given.
// Once the object exists, an early return hands cleanup to its destructor, which copes with a
// partly built backend.
std::unique_ptr<GLRenderBackend> GLRenderBackend::Create(const Options& options,
                                                         std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<GLRenderBackend> {
        if (error) *error = why;
        return nullptr;
    };
    if (options.width <= 0 || options.height <= 0) return fail("the target size must be positive");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Offscreen rendering must not depend on a display being present.
        if (options.offscreen && !std::getenv("SDL_VIDEODRIVER"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return fail(std::string("SDL video: ") + SDL_GetError());
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    std::unique_ptr<GLRenderBackend> b(new GLRenderBackend());
    b->m_options = options;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    else if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    // Offscreen drawing goes to the framebuffer object, so the hidden window exists only to carry
    // the context and can stay tiny.
    const int w = options.offscreen ? 16 : options.width,
              h = options.offscreen ? 16 : options.height;
    b->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!b->m_window) return fail(std::string("window: ") + SDL_GetError());
    b->m_context = SDL_GL_CreateContext(b->m_window);
    if (!b->m_context) return fail(std::string("OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(b->m_window, b->m_context);
    // Asks for one buffer swap per display refresh; an offscreen backend does not swap.
    if (!options.offscreen) SDL_GL_SetSwapInterval(1);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, from which a std::string must not be built, so a question mark
    // stands in.
    b->m_description =
        std::string("OpenGL ") + (version ? version : "?") + " / " + (renderer ? renderer : "?");

    b->m_impl = std::make_unique<Impl>();
    std::string why;
    Impl& programs = *b->m_impl;
    // Each row refers to a program inside Impl, so the loop below fills in the real members rather
    // than copies.
    const struct {
        Program& program;
        const char* fragment;
        const char* defines;
        const char* name;
    } builds[] = {{programs.lit, LIT_FRAGMENT, TEXTURED, "lit shader: "},
                  {programs.unlit, UNLIT_FRAGMENT, TEXTURED, "unlit shader: "},
                  {programs.plainLit, LIT_FRAGMENT, UNTEXTURED, "lit shader: "},
                  {programs.plainUnlit, UNLIT_FRAGMENT, UNTEXTURED, "unlit shader: "}};
    for (const auto& build : builds) {
        // All four programs have to build. A single failure abandons creation, with the shader's
        // name put in front of the compiler's or linker's message.
        build.program.id = BuildProgram(build.fragment, build.defines, why, b->m_dialect);
        if (!build.program.id) return fail(build.name + why);
        build.program.Locate();
    }

    if (options.offscreen) {
        Impl& im = *b->m_impl;
        glGenFramebuffers(1, &im.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, im.fbo);
        glGenRenderbuffers(1, &im.colorRb);
        glBindRenderbuffer(GL_RENDERBUFFER, im.colorRb);
        // Storage takes the requested size rather than the hidden window's, and its RGBA8 format
        // matches the four bytes per pixel that ReadPixels returns.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, options.width, options.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  im.colorRb);
        glGenRenderbuffers(1, &im.depthRb);
        glBindRenderbuffer(GL_RENDERBUFFER, im.depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, options.width, options.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, im.depthRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            return fail("the offscreen framebuffer is incomplete");
        }
    }
    return b;
}

// Releases GL objects first, while their context exists and is current, then the context, then the
// window. Each step checks what was created, so it also runs correctly after Create gives up
// halfway.
GLRenderBackend::~GLRenderBackend() {
    if (m_context && m_impl) {
        SDL_GL_MakeCurrent(m_window, m_context);
        for (auto& [key, m] : m_impl->meshes) Impl::Free(m);
        for (auto& [key, t] : m_impl->textures) glDeleteTextures(1, &t.id);
        for (const Program* p :
             {&m_impl->lit, &m_impl->unlit, &m_impl->plainLit, &m_impl->plainUnlit}) {
            if (p->id) glDeleteProgram(p->id);
        }
        if (m_impl->fbo) glDeleteFramebuffers(1, &m_impl->fbo);
        if (m_impl->colorRb) glDeleteRenderbuffers(1, &m_impl->colorRb);
        if (m_impl->depthRb) glDeleteRenderbuffers(1, &m_impl->depthRb);
    }
    m_impl.reset();
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(m_window);
}

// Size of the drawing target in pixels. For a window it is queried on each call, so it follows
// resizing, and it can exceed the window's nominal size on a high-DPI display.
glm::ivec2 GLRenderBackend::targetSize() const {
    if (m_options.offscreen) return {m_options.width, m_options.height};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

// Selects this backend's context and target and returns the target's size in pixels. It clears
// nothing; that is left to ClearTarget and BeginCamera.
glm::ivec2 GLRenderBackend::BeginFrame() {
    SDL_GL_MakeCurrent(m_window, m_context);
    glBindFramebuffer(GL_FRAMEBUFFER, m_impl->fbo);
    const glm::ivec2 size = targetSize();
    glViewport(0, 0, size.x, size.y);
    return size;
}

void GLRenderBackend::ClearTarget(const Color& color) {
    const glm::ivec2 size = targetSize();
    // glClear obeys the scissor box and the depth mask, so both are reset first. Otherwise only
    // part of the target might be cleared, or its depth would survive after a transparent draw.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Stores the camera for the draws that follow, then restricts drawing to its viewport and clears
// as the camera asks. With neither clear mode chosen, colour and depth both remain from what was
// drawn before.
void GLRenderBackend::BeginCamera(const CameraState& camera) {
    m_impl->camera = camera;
    m_impl->viewProj = camera.projection * camera.view;
    const glm::ivec4 v = camera.viewport;
    glViewport(v.x, v.y, v.z, v.w);
    // The viewport does not limit glClear. The scissor box does, so a camera covering part of the
    // screen leaves the rest alone.
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.z, v.w);
    // A transparent draw leaves depth writes off, and the depth clear below would then do nothing.
    glDepthMask(GL_TRUE);
    if (camera.clear == CameraClearFlags::SolidColor) {
        glClearColor(camera.background.r, camera.background.g, camera.background.b,
                     camera.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

// Draws one submesh with the camera last given to BeginCamera. An item without mesh or shader,
// with a submesh out of range or with no indices is skipped. Blending, depth and culling state is
// set anew on each call, so a draw does not depend on the item before it.
void GLRenderBackend::Draw(const DrawItem& item) {
    if (!item.mesh || !item.shader) return;
    Impl& im = *m_impl;
    // Comes before the range check because uploading is what fills `ranges`.
    Impl::GpuMesh& g = im.Upload(item.mesh, m_uploads);
    if (item.subMesh < 0 || static_cast<std::size_t>(item.subMesh) >= g.ranges.size()) return;
    const auto [offset, count] = g.ranges[static_cast<std::size_t>(item.subMesh)];
    if (count == 0) return;

    const ShaderKind kind = item.shader->kind();
    const bool errorLook = kind == ShaderKind::Error || !item.material;
    const std::shared_ptr<Texture2D>& texture =
        errorLook ? Texture2D::White() : item.material->TextureToDraw();
    // The shared white texture selects the program built without a sampler, which skips a fetch
    // that would return one.
    const bool plain = texture == Texture2D::White();
    const Program& p = kind == ShaderKind::Lit ? (plain ? im.plainLit : im.lit)
                                               : (plain ? im.plainUnlit : im.unlit);
    glUseProgram(p.id);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &item.model[0][0]);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &im.viewProj[0][0]);
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a scale
    // of (2, 1, 1) halves a normal's x where the model matrix would double it. The shader
    // normalises the result.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    if (p.normalMatrix >= 0) glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    const Bounds& b = item.mesh->bounds();
    const float height = b.size().y;
    // Maps local height to 0 at the bottom and 1 at the top. For a mesh from y -1 to 1 this passes
    // (-1, 0.5), so y 0 lands at 0.5. A flat mesh passes 0 as the factor and takes the bottom
    // colour throughout.
    if (p.gradient >= 0) glUniform2f(p.gradient, b.min().y, height > 1e-6f ? 1.f / height : 0.f);

    if (errorLook) {
        SetColor(p.color, Shader::ERROR_COLOR);
    } else {
        SetColor(p.color, item.material->color());
        SetColor(p.colour1, item.material->GetColor("_Colour1"));
        SetColor(p.colour2, item.material->GetColor("_Colour2"));
        SetColor(p.colour3, item.material->GetColor("_Colour3"));
    }
    const CameraState& cam = im.camera;
    if (p.ambient >= 0) glUniform3f(p.ambient, cam.ambient.r, cam.ambient.g, cam.ambient.b);
    if (p.lightDir >= 0)
        glUniform3f(p.lightDir, cam.lightDirection.x, cam.lightDirection.y, cam.lightDirection.z);
    if (p.lightColor >= 0)
        glUniform3f(p.lightColor, cam.lightColor.r, cam.lightColor.g, cam.lightColor.b);
    if (p.cameraPos >= 0) glUniform3f(p.cameraPos, cam.position.x, cam.position.y, cam.position.z);
    glActiveTexture(GL_TEXTURE0);
    // Unit 0 is made active first because Texture may bind and upload on the active unit; the
    // sampler is then pointed at that unit.
    glBindTexture(GL_TEXTURE_2D, im.Texture(texture, m_uploads));
    if (p.tex >= 0) glUniform1i(p.tex, 0);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a later draw at exactly the same depth show over the earlier one.
    glDepthFunc(GL_LEQUAL);
    if (kind == ShaderKind::Error) {
        // Whatever it is on, it shows: no blending and both sides.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
    } else if (kind == ShaderKind::Transparent) {
        // Lines, trails and sprites: two-sided, blended, not hiding what is drawn after them.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Front faces are clockwise on screen; a mirroring scale turns them around.
        glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.f ? GL_CCW : GL_CW);
    }
    glBindVertexArray(g.vao);
    // With an index buffer bound, the last argument is a byte offset into it, not a real pointer.
    glDrawElements(GL_TRIANGLES, count, g.indexType, reinterpret_cast<void*>(offset));
    glBindVertexArray(0);
}

// Frees abandoned GPU copies after the frame's draws, then presents the window. Offscreen there is
// nothing to swap, so it waits until GL has finished the work.
void GLRenderBackend::EndFrame() {
    m_impl->Collect();
    if (m_options.offscreen) {
        glFinish();
    } else {
        SDL_GL_SwapWindow(m_window);
    }
}

// Copies the offscreen target into `rgba` as tightly packed rows, top row first. Returns false for
// a windowed backend, leaving the outputs untouched, and also when GL reports an error during the
// read.
bool GLRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!m_options.offscreen) return false;
    SDL_GL_MakeCurrent(m_window, m_context);
    glBindFramebuffer(GL_FRAMEBUFFER, m_impl->fbo);
    width = m_options.width;
    height = m_options.height;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) *
                                       static_cast<std::size_t>(height) * 4);
    // Drops errors left by earlier calls, so that the final check speaks only for this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // GL returns the bottom row first, so rows are copied in reverse: at height 3, output row
        // 0 comes from row 2.
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
    }
    return glGetError() == GL_NO_ERROR;
}

}  // namespace Engine
