/*
 * Draws view packets, blits and the 2D overlay with OpenGL, keeping textures, targets and meshes
 * in maps keyed by RenderId. DrawView renders into an offscreen target, and for the main view it
 * stores the screen passes in pending_ instead of running them. The next main view, overlay, blit,
 * Finish or ReadFrame calls RunScreenPasses first, and that step is what brings the main view to
 * the screen. Within a view, SceneState remembers the bound program and the look last sent, so
 * code that binds a program without it has to reset that memory.
 */
#include "engine/render/GLBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GLShaderSources.h"

namespace engine {

namespace {

unsigned Compile(GLenum type, const std::string& src, std::string& error) {
    unsigned s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        // The first message is kept, because a later failure finds error already filled. The
        // caller sees the failure itself as the returned 0.
        if (error.empty()) error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

void BlendFor(BlendMode b) {
    if (b == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Source alpha scales the new colour in both modes. At alpha 0.25, Additive adds a quarter of
    // it to the full old colour, while the other mode keeps three quarters of the old.
    glBlendFunc(GL_SRC_ALPHA, b == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

// The multisample counts both the colour and the depth format of a target can have. Without the
// query (desktop GL before 4.2) every power of two up to the limit is taken as offered.
std::vector<int> OfferedSamples() {
    if (epoxy_is_desktop_gl() && epoxy_gl_version() < 42 &&
        !epoxy_has_gl_extension("GL_ARB_internalformat_query")) {
        GLint max = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &max);
        std::vector<int> powers;
        // A limit of 8 gives 2, 4 and 8. A limit of 1 gives an empty list, which SampleCount turns
        // into one sample.
        for (int n = 2; n <= max; n *= 2) powers.push_back(n);
        return powers;
    }
    auto counts = [](GLenum format) {
        GLint n = 0;
        glGetInternalformativ(GL_RENDERBUFFER, format, GL_NUM_SAMPLE_COUNTS, 1, &n);
        // The first query tells how many counts there are, the second fetches them. With none on
        // offer the list stays empty and the second query is skipped.
        std::vector<GLint> c(static_cast<std::size_t>(std::max(n, 0)));
        if (n > 0) glGetInternalformativ(GL_RENDERBUFFER, format, GL_SAMPLES, n, c.data());
        return std::vector<int>(c.begin(), c.end());
    };
    const std::vector<int> colour = counts(GL_RGBA8), depth = counts(GL_DEPTH24_STENCIL8);
    std::vector<int> both;
    // The colour and depth buffers of one framebuffer need the same sample count to be complete,
    // so a count offered for just one of the formats is of no use.
    for (int n : colour)
        if (std::find(depth.begin(), depth.end(), n) != depth.end()) both.push_back(n);
    return both;
}

// Filtering and edge handling of the bound 2D texture.
void Sampling(GLint filter, GLint wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

constexpr int kMaterialUnit = 2;  // units 0 and 1 hold a screen pass's source and depth

// Enables attribute `index` of the bound vertex array and points it at `offset` in each `stride`.
void Attribute(unsigned index, int size, GLenum type, bool normalized, std::size_t stride,
               std::size_t offset) {
    glEnableVertexAttribArray(index);
    // GL records the buffer bound to GL_ARRAY_BUFFER at this call as the attribute's source, so
    // the right buffer has to be bound beforehand.
    glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE,
                          static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
}

// Aims the bound vertex array's instance attributes at instance `first` of the instance buffer.
void PointInstances(int first) {
    // Shifting the pointers lets a batch start anywhere in the buffer without a base-instance draw
    // call: instance 5 starts 5 * sizeof(DrawInstance) bytes in. The pointers refer to whatever is
    // bound to GL_ARRAY_BUFFER at the time.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(DrawInstance);
    // A matrix attribute takes one slot per column, so the model fills slots 3 to 6, the normal
    // matrix 7 to 9 and the colour 10. CreateMesh enables the same range.
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(
            3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
            reinterpret_cast<void*>(base + offsetof(DrawInstance, model) + i * sizeof(glm::vec4)));
    for (int i = 0; i < 3; ++i)
        glVertexAttribPointer(
            7 + i, 3, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
            reinterpret_cast<void*>(base + offsetof(DrawInstance, normal) + i * sizeof(glm::vec3)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                          reinterpret_cast<void*>(base + offsetof(DrawInstance, color)));
}

// How much of the fog volume lies in front of the far plane: the sky and the cleared background.
float FarFog(const ViewPacket& v) {
    // Leaving here also keeps the division by volumeFogDistance from being reached when there is
    // no volume fog.
    if (v.volumeFogIntensity <= 0) return 0;
    // With intensity 1, a far plane at 200 and a fog distance of 100 this is 1 - exp(-2), about
    // 0.86.
    return std::clamp(v.volumeFogIntensity * (1.0f - std::exp(-v.farClip / v.volumeFogDistance)),
                      0.0f, 1.0f);
}

}  // namespace

int GLBackend::Program::Loc(const std::string& name) const {
    // GL ignores a uniform call for location -1, so callers may send a value without asking
    // whether the program uses it.
    auto it = uniforms.find(name);
    return it == uniforms.end() ? -1 : it->second;
}

GLBackend::GLBackend(int fragmentInputs) {
    desktop_ = epoxy_is_desktop_gl();
    fragmentInputs_ = fragmentInputs;
    // A positive count from the caller wins over the driver's limits. Otherwise the smaller side
    // decides: 128 inputs and 64 outputs leave 60.
    if (fragmentInputs_ <= 0) {
        GLint in = 0, out = 0;
        glGetIntegerv(GL_MAX_FRAGMENT_INPUT_COMPONENTS, &in);
        glGetIntegerv(GL_MAX_VERTEX_OUTPUT_COMPONENTS, &out);
        fragmentInputs_ = std::min(in, out - 4);  // the position is a vertex output too
    }
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // TextureHandle returns this one white texel for ids it does not know, and DrawPass binds it
    // where a source has no depth.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    Sampling(GL_NEAREST, GL_REPEAT);
    // Screen passes draw three vertices without attributes, but a core profile still wants a
    // vertex array bound.
    glGenVertexArrays(1, &emptyVao_);
    sampleCounts_ = OfferedSamples();

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayEbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    // The element buffer binding belongs to the vertex array, so it has to be made while
    // overlayVao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo_);
    Attribute(0, 2, GL_FLOAT, false, sizeof(Vertex2D), offsetof(Vertex2D, x));
    Attribute(1, 2, GL_FLOAT, false, sizeof(Vertex2D), offsetof(Vertex2D, u));
    // Normalised bytes reach the shader as 0 to 1, so 255 arrives as 1.0.
    Attribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(Vertex2D), offsetof(Vertex2D, r));

    // Created here, ahead of any mesh, because CreateMesh points the instance attributes of each
    // mesh at this shared buffer.
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    Attribute(0, 3, GL_FLOAT, false, sizeof(ParticleVertex), offsetof(ParticleVertex, x));
    Attribute(1, 2, GL_FLOAT, false, sizeof(ParticleVertex), offsetof(ParticleVertex, u));
    Attribute(2, 4, GL_FLOAT, false, sizeof(ParticleVertex), offsetof(ParticleVertex, r));
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    Attribute(0, 2, GL_FLOAT, false, sizeof(glm::vec2), 0);
    glBindVertexArray(0);
}

GLBackend::~GLBackend() {
    // Failed builds are in the map with id 0, which glDeleteProgram ignores.
    for (auto& [n, p] : programs_) glDeleteProgram(p.id);
    for (auto& [id, m] : meshes_) FreeMesh(m);
    for (auto& [id, t] : targets_) FreeTarget(t);
    // A render target's colour texture is listed in textures_ too. FreeTarget has deleted those
    // already, so this loop passes over ids that are also targets.
    for (auto& [id, t] : textures_)
        if (!targets_.count(id)) glDeleteTextures(1, &t.tex);
    FreeTarget(main_);
    FreeTarget(pingPong_);
    FreeTarget(blitScratch_);
    glDeleteTextures(1, &white_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteBuffers(1, &overlayVbo_);
    glDeleteBuffers(1, &overlayEbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &skyVbo_);
    glDeleteBuffers(1, &instanceVbo_);
}

const GLBackend::Program* GLBackend::GetProgram(const std::string& shader,
                                                GLShaderSources::LightMix lights,
                                                const std::string& features) {
    // Dropping the lights of an unlit shader gives it one cache key whatever lights reach the
    // shape, so it is not built again for each mix.
    if (!GLShaderSources::Lit(shader)) lights = GLShaderSources::kNoLights;
    const std::string key = shader + "#" + lights.Key() + "#" + features;
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.id ? &it->second : nullptr;
    Program& p = programs_[key];  // a failed build stays cached as id 0 so it is tried only once
    const GLShaderSources::Stages stages =
        GLShaderSources::Build(shader, desktop_, lights, features, fragmentInputs_);
    const std::string &vs = stages.vertex, &fs = stages.fragment;
    if (vs.empty() || fs.empty()) {
        if (error_.empty()) error_ = "no GLSL for shader " + shader;
        return nullptr;
    }
    unsigned v = Compile(GL_VERTEX_SHADER, vs, error_), f = Compile(GL_FRAGMENT_SHADER, fs, error_);
    if (!v || !f) {
        error_ = shader + ": " + error_;
        return nullptr;
    }
    unsigned id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    // An attached shader is just marked for deletion here; GL keeps it until the program goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(id, sizeof(log) - 1, nullptr, log);
        if (error_.empty()) error_ = shader + ": " + log;
        glDeleteProgram(id);
        return nullptr;
    }
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, i, sizeof(name), &len, &size, &type, name);
        std::string n(name, len);
        // GL reports an array uniform as "name[0]". Cutting at the bracket lets Loc find it by its
        // plain name.
        if (auto b = n.find('['); b != std::string::npos) n.resize(b);
        p.uniforms[n] = glGetUniformLocation(id, n.c_str());
    }
    // Looking the light locations up once spares SendLights from building these names for its
    // draws. A light the program does not use gets -1.
    for (int i = 0; i < kMaxLights; ++i) {
        const std::string k = std::to_string(i);
        p.lights[i] = {p.Loc("uLightPos" + k), p.Loc("uLightDir" + k), p.Loc("uLightColor" + k),
                       p.Loc("uLightCone" + k)};
    }
    // Set last, so that an early return above leaves id at 0 and the cache entry reads as failed.
    p.id = id;
    return &p;
}

// ---- resources

void GLBackend::CreateTexture(RenderId id, int w, int h, const std::uint8_t* rgba) {
    Texture t{0, w, h};
    glGenTextures(1, &t.tex);
    glBindTexture(GL_TEXTURE_2D, t.tex);
    std::vector<std::uint8_t> zero;
    // GL leaves a texture's contents undefined when given no pixels, so zeros are uploaded
    // instead. The cast comes first so that the product is computed in size_t, not int.
    if (!rgba) zero.assign(static_cast<std::size_t>(w) * h * 4, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba ? rgba : zero.data());
    Sampling(GL_LINEAR, GL_REPEAT);  // materials scroll and tile
    textures_[id] = t;
}

void GLBackend::UpdateTexture(RenderId id, int x, int y, int w, int h, const std::uint8_t* rgba) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    glBindTexture(GL_TEXTURE_2D, it->second.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GLBackend::DestroyTexture(RenderId id) {
    // A target's texture is the same GL object in both maps: FreeTarget deletes it, and textures_
    // then just loses its entry.
    auto t = targets_.find(id);
    if (t != targets_.end()) {
        FreeTarget(t->second);
        targets_.erase(t);
        textures_.erase(id);
        return;
    }
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    glDeleteTextures(1, &it->second.tex);
    textures_.erase(it);
}

void GLBackend::BuildTarget(Target& t, int w, int h, bool depthTexture) {
    // Freeing first also drops the multisample buffers and resets the sample count, so
    // EnsureSamples makes new ones at the new size.
    FreeTarget(t);
    t.w = w;
    t.h = h;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    Sampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    // Depth is a texture, not a renderbuffer, so that passes and blits can sample it. Targets
    // built without it are ones that only full-screen passes draw into.
    if (depthTexture) {
        glGenTextures(1, &t.depth);
        glBindTexture(GL_TEXTURE_2D, t.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL,
                     GL_UNSIGNED_INT_24_8, nullptr);
        Sampling(GL_NEAREST, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, t.depth,
                               0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

int GLBackend::SampleCount(int wanted, const std::vector<int>& offered) {
    // Picks the largest offered count that does not exceed the wanted one: 6 wanted from 8, 4 and
    // 2 gives 4. If nothing fits, the answer is 1, meaning no multisampling.
    int best = 1;
    for (int n : offered)
        if (n <= wanted && n > best) best = n;
    return best;
}

void GLBackend::EnsureSamples(Target& t, int samples) {
    samples = SampleCount(samples, sampleCounts_);
    // Compared after rounding to an offered count, so a request that cannot be met exactly does
    // not rebuild the buffers for each view. One sample needs no buffers.
    if (samples == t.samples && (samples == 1 || t.msFbo)) return;
    if (t.msFbo) {
        glDeleteFramebuffers(1, &t.msFbo);
        glDeleteRenderbuffers(1, &t.msColor);
        glDeleteRenderbuffers(1, &t.msDepth);
        t.msFbo = t.msColor = t.msDepth = 0;
    }
    t.samples = samples;
    // msFbo stays 0 here, which tells DrawView to draw straight into the target's own framebuffer.
    if (samples == 1) return;
    glGenFramebuffers(1, &t.msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
    glGenRenderbuffers(1, &t.msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, t.w, t.h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
    glGenRenderbuffers(1, &t.msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, t.w, t.h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.msDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLBackend::ResolveDepth(Target& t) {
    if (!t.depthPending) return;
    t.depthPending = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    // GL allows a multisampled depth blit only between equal formats and sizes and with
    // GL_NEAREST. Both sides are GL_DEPTH24_STENCIL8 at the target's size.
    glBlitFramebuffer(0, 0, t.w, t.h, 0, 0, t.w, t.h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLBackend::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteTextures(1, &t.depth);
    if (t.msFbo) glDeleteFramebuffers(1, &t.msFbo);
    if (t.msColor) glDeleteRenderbuffers(1, &t.msColor);
    if (t.msDepth) glDeleteRenderbuffers(1, &t.msDepth);
    // Clearing the names makes a second call harmless and leaves w and h at their defaults, so the
    // size checks before BuildTarget see a changed target.
    t = Target{};
}

void GLBackend::CreateRenderTarget(RenderId id, int w, int h) {
    Target& t = targets_[id];
    // Camera pictures keep a depth buffer of their own so they draw like the main view.
    BuildTarget(t, w, h, true);
    // Listing the colour texture under the same id lets materials and the overlay sample the
    // picture like any other texture.
    textures_[id] = {t.color, w, h};
}

void GLBackend::CreateMesh(RenderId id, const MeshData& mesh) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(MeshVertex), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(RenderId),
                 mesh.indices.data(), GL_STATIC_DRAW);
    Attribute(0, 3, GL_FLOAT, false, sizeof(MeshVertex), offsetof(MeshVertex, px));
    Attribute(1, 3, GL_FLOAT, false, sizeof(MeshVertex), offsetof(MeshVertex, nx));
    Attribute(2, 2, GL_FLOAT, false, sizeof(MeshVertex), offsetof(MeshVertex, u));
    // Attributes 0 to 2 have recorded m.vbo already, so this binding affects the instance
    // attributes alone.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (unsigned i = 3; i <= 10; ++i) {
        glEnableVertexAttribArray(i);
        // A divisor of 1 moves the attribute on once per instance; without it the matrices would
        // change from vertex to vertex.
        glVertexAttribDivisor(i, 1);
    }
    // Gives the attributes a valid format and start. DrawMesh aims them again for each batch.
    PointInstances(0);
    glBindVertexArray(0);
    m.count = static_cast<int>(mesh.indices.size());
    m.closed = mesh.closed;
    meshes_[id] = m;
}

void GLBackend::FreeMesh(Mesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
}

void GLBackend::DestroyMesh(RenderId id) {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return;
    FreeMesh(it->second);
    meshes_.erase(it);
}

unsigned GLBackend::TextureHandle(RenderId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? white_ : it->second.tex;
}

// ---- drawing

void GLBackend::BeginFrame(int screenW, int screenH) {
    screenW_ = screenW;
    screenH_ = screenH;
}

void GLBackend::ApplyMaterial(const Program& p, const Material& m, const PropertyBlock* overrides) {
    int unit = kMaterialUnit;
    for (const ShaderProperty& prop : m.Shader()->properties) {
        int loc = p.Loc(prop.name);
        // Skipped before a texture unit is taken, so properties the program does not use leave no
        // gaps in the numbering.
        if (loc < 0) continue;
        PropertyValue v = m.Resolve(prop.name, overrides);
        switch (prop.value.type) {
            case PropertyType::Float:
            // Integers go out as floats too, so the GLSL has to declare such a property as float:
            // GL rejects glUniform1f on an int uniform.
            case PropertyType::Int: glUniform1f(loc, v.v[0]); break;
            case PropertyType::Color:
            case PropertyType::Vector: glUniform4fv(loc, 1, v.v); break;
            case PropertyType::Texture:
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(GL_TEXTURE_2D, TextureHandle(v.texture));
                glUniform1i(loc, unit++);
                // Other code here binds textures on the assumption that unit 0 is the active one.
                glActiveTexture(GL_TEXTURE0);
                break;
        }
    }
}

// What a view's draws share: its matrices and fog, the light arrays of each set of lights some
// shape is reached by, and the program and look last sent, so neither is sent twice.
struct GLBackend::SceneState {
    // Light arrays in kind order: directional, spot, point.
    struct LightSet {
        glm::vec4 pos[kMaxLights], dir[kMaxLights], col[kMaxLights], cone[kMaxLights];
        int count = 0;
        GLShaderSources::LightMix mix = GLShaderSources::kNoLights;
    };

    explicit SceneState(const ViewPacket& view)
        : v(view),
          // Texture rows count from the top everywhere in the engine, but GL fills a target from
          // the bottom: camera pictures are drawn upside down so they read upright as textures.
          flip(v.target ? glm::scale(glm::mat4(1), glm::vec3(1, -1, 1)) : glm::mat4(1)),
          viewProj(flip * v.projection * v.view),
          volumeFog(v.volumeFogColor.r, v.volumeFogColor.g, v.volumeFogColor.b,
                    std::max(v.volumeFogIntensity, 0.0f)),
          viewDepthRow(glm::row(v.view, 2)),
          maxLights(std::min(v.maxLights, kMaxLights)) {}

    const LightSet& Lights(std::uint32_t mask) {
        // A mask's arrays are built once per view and reused by the shapes that the same lights
        // reach.
        auto found = lightSets.find(mask);
        if (found != lightSets.end()) return found->second;
        LightSet& set = lightSets[mask];
        for (LightType kind : {LightType::Directional, LightType::Spot, LightType::Point}) {
            for (std::size_t i = 0; i < v.lights.size(); ++i) {
                const ViewLight& l = v.lights[i];
                // Bit i of the mask stands for v.lights[i], so mask 5 takes lights 0 and 2. When
                // maxLights is reached the rest are dropped, and as the kinds are gathered in
                // order, point lights are the first to go.
                if (l.type != kind || !(mask >> i & 1u) || set.count >= maxLights) continue;
                // The shaders take reciprocals so they need not divide per pixel.
                set.pos[set.count] = glm::vec4(l.position, 1.0f / std::max(l.range, 1e-4f));
                set.dir[set.count] = glm::vec4(glm::normalize(l.direction), 0);
                set.col[set.count] = glm::vec4(l.color, 1);
                // Holds the outer cosine and one over the width of the soft edge: cosines 0.8 and
                // 0.9 give 10. The floor keeps equal cosines from dividing by zero and caps the
                // factor at 10000.
                set.cone[set.count] =
                    glm::vec4(l.cosOuter, 1.0f / std::max(l.cosInner - l.cosOuter, 1e-4f), 0, 0);
                ++set.count;
                GLShaderSources::LightMix& mix = set.mix;
                // DrawItem picks the program variant by these counts, so they are raised together
                // with the arrays and skip the same lights.
                ++(kind == LightType::Directional ? mix.directional
                   : kind == LightType::Spot      ? mix.spot
                                                  : mix.point);
            }
        }
        return set;
    }

    void SendLights(const Program* p, std::uint32_t lights) {
        boundLights = lights;
        const LightSet& set = Lights(lights);
        // A program without light uniforms has -1 for these locations, so sending a set to it does
        // nothing.
        for (int i = 0; i < set.count; ++i) {
            glUniform4fv(p->lights[i][0], 1, glm::value_ptr(set.pos[i]));
            glUniform4fv(p->lights[i][1], 1, glm::value_ptr(set.dir[i]));
            glUniform4fv(p->lights[i][2], 1, glm::value_ptr(set.col[i]));
            glUniform4fv(p->lights[i][3], 1, glm::value_ptr(set.cone[i]));
        }
    }

    // Binds `p` with the view's uniforms, or only the lights when it is bound already.
    void Use(const Program* p, std::uint32_t lights) {
        if (p == bound) {
            if (lights != boundLights) SendLights(p, lights);
            return;
        }
        bound = p;
        // The new program may hold another material's values. Looks are numbered from 0, so -1
        // matches none and makes DrawItem send the material again.
        appliedLook = -1;
        glUseProgram(p->id);
        glUniformMatrix4fv(p->Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(p->Loc("uEye"), 1, glm::value_ptr(v.eye));
        glUniform3fv(p->Loc("uAmbient"), 1, glm::value_ptr(v.ambient));
        glm::vec4 fog(v.fogColor.r, v.fogColor.g, v.fogColor.b, v.fogDensity);
        glUniform4fv(p->Loc("uFog"), 1, glm::value_ptr(fog));
        glUniform4fv(p->Loc("uVolumeFog"), 1, glm::value_ptr(volumeFog));
        glUniform4fv(p->Loc("uViewDepth"), 1, glm::value_ptr(viewDepthRow));
        glUniform1f(p->Loc("uVolumeFogDistance"), v.volumeFogDistance);
        // Uniforms keep their value between uses of a program, so the extrusion is put back to
        // zero at each binding; the outline raises it afterwards.
        glUniform1f(p->Loc("uExtrude"), 0.0f);
        SendLights(p, lights);
    }

    // Members are initialised in the order declared here. viewProj is computed from v and flip, so
    // both have to stay ahead of it.
    const ViewPacket& v;
    const glm::mat4 flip, viewProj;
    // volumeFog carries the intensity in its fourth component. viewDepthRow is the view matrix's
    // third row: its dot product with a world position gives the view-space z without a full
    // matrix product.
    const glm::vec4 volumeFog, viewDepthRow;
    const int maxLights;
    // References into a std::map stay valid as entries are added, so a set returned by Lights
    // survives later calls.
    std::map<std::uint32_t, LightSet> lightSets;
    const Program* bound = nullptr;
    std::uint32_t boundLights = 0;
    int appliedLook = -1;
};

void GLBackend::DrawScene(const ViewPacket& v) {
    SceneState st(v);
    // The view keeps its clear alpha: blended surfaces would lower it, and a camera picture
    // shown in the UI would let what lies under it show through its glass and halos.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glDisable(GL_STENCIL_TEST);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    batcher_.Build(v);
    const std::vector<DrawInstance>& instances = batcher_.Instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // One upload holds the instances of the whole view, and DrawBatch::first is an index into it.
    glBufferData(GL_ARRAY_BUFFER, instances.size() * sizeof(DrawInstance), instances.data(),
                 GL_STREAM_DRAW);
    DrawOpaque(st);
    DrawSky(st);
    // Blended surfaces and particles are still tested against depth but do not write it, so one
    // does not hide another drawn after it. This has to follow DrawSky, which turns depth writing
    // on again when it has drawn.
    glDepthMask(GL_FALSE);
    DrawBlended(st);
    DrawParticles(st);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);  // screen passes and the overlay are not closed shapes
    BlendFor(BlendMode::Opaque);
    // The colour mask applies to glClear as well, so without this the next view's clear would
    // leave the old alpha in place.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
}

void GLBackend::DrawMesh(SceneState& st, const DrawBatch& b, const Program* p) {
    auto m = meshes_.find(b.draw->mesh);
    if (m == meshes_.end()) return;
    if (m->second.closed) {
        // Clockwise seen from outside; an upside-down picture or a mirrored instance turns it round.
        glEnable(GL_CULL_FACE);
        // A plain draw takes GL_CW as its front. Either an upside-down picture or a mirrored
        // instance switches to GL_CCW, and both together cancel out.
        glFrontFace((st.flip[1][1] < 0) != b.mirrored ? GL_CCW : GL_CW);
    } else {
        // An open mesh can be seen from behind, so both of its sides are drawn.
        glDisable(GL_CULL_FACE);
    }
    st.Use(p, b.draw->lights);
    glBindVertexArray(m->second.vao);
    PointInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m->second.count, GL_UNSIGNED_INT, nullptr, b.count);
}

void GLBackend::DrawItem(SceneState& st, const DrawBatch& b) {
    const ViewDraw& d = *b.draw;
    const std::string& shader = d.material->ShaderName();
    // The variant is chosen by the light mix as well as by the features, so batches of one
    // material may use different programs. One that fails to build costs its own batch and no
    // other.
    const Program* p =
        GetProgram(shader, st.Lights(d.lights).mix,
                   GLShaderSources::Features(shader, d.material, d.overrides, &st.v));
    if (!p) return;
    if (b.outlined) {
        // Mark the shape in the stencil, then draw a slightly fattened white copy around it.
        glEnable(GL_STENCIL_TEST);
        // Each outlined shape starts from an empty stencil; otherwise the mark of an earlier one
        // would cut into this one's outline.
        glClear(GL_STENCIL_BUFFER_BIT);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        // The mark is written only where the depth test passes, so hidden parts of the shape stay
        // unmarked.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    st.Use(p, d.lights);
    // Use has to come first, because it forgets the look when the program changes. Batches of one
    // look on the same program then share a single upload.
    if (st.appliedLook != b.look) ApplyMaterial(*p, *d.material, d.overrides);
    st.appliedLook = b.look;
    DrawMesh(st, b, p);
    if (b.outlined) {
        if (const Program* o = GetProgram("#Outline")) {
            // The fattened copy passes only outside the mark, which leaves a rim around the shape.
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            // Binding the outline program through Use keeps SceneState right: the next batch finds
            // another program bound and sends its own uniforms and material.
            st.Use(o, d.lights);
            glUniform1f(o->Loc("uExtrude"), 0.03f);
            DrawMesh(st, b, o);
            glUniform1f(o->Loc("uExtrude"), 0.0f);
        }
        glDisable(GL_STENCIL_TEST);
    }
}

// Near to far, so hidden pixels mostly fail the depth test before they are shaded. A depth
// pre-pass costs more than it saves here: it doubles the vertex work, which a software
// rasteriser does on one thread.
void GLBackend::DrawOpaque(SceneState& st) {
    BlendFor(BlendMode::Opaque);
    // A software rasteriser starts filling a view only once it is flushed: the main view hands it
    // its first eighth of triangles early, to fill while the rest is still being set up.
    auto trianglesOf = [&](const DrawBatch& b) -> long {
        auto m = meshes_.find(b.draw->mesh);
        // A mesh of 36 indices drawn as 3 instances counts as 36 triangles. A missing mesh counts
        // as none, as DrawMesh skips it.
        return m == meshes_.end() ? 0 : static_cast<long>(m->second.count / 3) * b.count;
    };
    long untilFlush =
        0;  // triangles still to send before the flush; 0 once done, and for other views
    if (st.v.target == 0) {
        for (const DrawBatch& b : batcher_.Opaque()) untilFlush += trianglesOf(b);
        // Rounded up, so a view with any triangles gets a target of at least 1: 20 triangles give
        // 3.
        untilFlush = (untilFlush + 7) / 8;
    }
    for (const DrawBatch& b : batcher_.Opaque()) {
        DrawItem(st, b);
        // The subtraction happens inside the test, and a batch may overshoot: with 3 left, a batch
        // of 12 gives -9 and flushes. Setting the count to 0 afterwards prevents a second flush.
        if (untilFlush > 0 && (untilFlush -= trianglesOf(b)) <= 0) {
            glFlush();
            untilFlush = 0;
        }
    }
}

// After the opaque pass, at the far plane, over what the boxes may have left open.
void GLBackend::DrawSky(SceneState& st) {
    const ViewPacket& v = st.v;
    const Program* p = v.sky && !v.skyRects.empty() ? GetProgram("Skybox") : nullptr;
    if (p) {
        glUseProgram(p->id);
        glDisable(GL_CULL_FACE);
        // The sky lies at the depth the buffer was cleared to, so GL_LESS would reject it.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        BlendFor(BlendMode::Opaque);
        glm::mat4 inv = glm::inverse(st.viewProj);
        glUniformMatrix4fv(p->Loc("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(p->Loc("uEye"), 1, glm::value_ptr(v.eye));
        // The fourth component is the finished fog share at the far plane, not the intensity, as
        // the sky has no distance of its own to compute one from.
        glUniform4f(p->Loc("uSkyFog"), st.volumeFog.r, st.volumeFog.g, st.volumeFog.b, FarFog(v));
        ApplyMaterial(*p, *v.sky, nullptr);
        skyCorners_.clear();
        for (const glm::vec4& r : v.skyRects) {
            // In a camera picture the y values change sign like the rest of the view: -0.5 and 1
            // become 0.5 and -1. That reverses the winding, which does no harm with culling off.
            const float y0 = r.y * st.flip[1][1], y1 = r.w * st.flip[1][1];
            skyCorners_.insert(skyCorners_.end(),
                               {{r.x, y0}, {r.z, y0}, {r.z, y1}, {r.x, y0}, {r.z, y1}, {r.x, y1}});
        }
        glBindVertexArray(skyVao_);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
        glBufferData(GL_ARRAY_BUFFER, skyCorners_.size() * sizeof(glm::vec2), skyCorners_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(skyCorners_.size()));
        glDepthMask(GL_TRUE);
        // The sky program was bound without SceneState::Use. If the old pointer stayed, the next
        // Use could take its program as bound already and draw with the sky's.
        st.bound = nullptr;
    }
    glDepthFunc(GL_LESS);
}

// Far to near, each with its own blending, over the opaque scene and the sky.
void GLBackend::DrawBlended(SceneState& st) {
    for (const DrawBatch& b : batcher_.Blended()) {
        BlendFor(b.draw->material->Shader()->blend);
        DrawItem(st, b);
    }
}

void GLBackend::DrawParticles(SceneState& st) {
    if (st.v.particles.empty()) return;
    const Program* p = GetProgram("Particle", GLShaderSources::kNoLights,
                                  GLShaderSources::Features("Particle", nullptr, nullptr, &st.v));
    if (!p) return;
    glDisable(GL_CULL_FACE);  // camera-facing cards
    st.Use(p, 0);
    // Set by hand because ApplyMaterial does not run for particles, and a uniform that is never
    // set reads as zero.
    glUniform4f(p->Loc("_TintColor"), 1, 1, 1, 1);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    for (const ParticleBatch& b : st.v.particles) {
        BlendFor(b.blend);
        glUniform1f(p->Loc("uFogTowardsColour"), b.blend == BlendMode::Additive ? 0.0f : 1.0f);
        // Each batch replaces the contents of the same buffer. GL still gives earlier draws the
        // data they were issued with.
        glBufferData(GL_ARRAY_BUFFER, b.vertices.size() * sizeof(ParticleVertex), b.vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.vertices.size()));
    }
}

const GLBackend::Program* GLBackend::PassProgram(const Material* m) {
    return GetProgram(m->ShaderName(), GLShaderSources::kNoLights,
                      GLShaderSources::Features(m->ShaderName(), m, nullptr, nullptr));
}

void GLBackend::DrawPass(const Program& p, const Material* m, unsigned color, unsigned depth,
                         int sw, int sh, float nearClip, float farClip, float time) {
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color);
    glUniform1i(p.Loc("uSource"), 0);
    glActiveTexture(GL_TEXTURE1);
    // White reads as depth 1, the far plane, for a source that has no depth texture.
    glBindTexture(GL_TEXTURE_2D, depth ? depth : white_);
    glUniform1i(p.Loc("uDepth"), 1);
    glActiveTexture(GL_TEXTURE0);
    glUniform2f(p.Loc("uTexel"), 1.0f / sw, 1.0f / sh);
    glUniform2f(p.Loc("uClip"), nearClip, farClip);
    glUniform1f(p.Loc("uTime"), time);
    // Material textures start at unit kMaterialUnit, so the source and depth bound above stay in
    // place.
    if (m) ApplyMaterial(p, *m, nullptr);
    // Three vertices without attributes. The caller has to have bound emptyVao_, the destination
    // framebuffer and its viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GLBackend::RunScreenPasses() {
    if (!pending_.waiting) return;
    // Cleared at once, so of the several methods that call this just the first after a main view
    // does the work.
    pending_.waiting = false;
    const PendingPasses& v = pending_;
    // The plain copy reads colour alone, so multisampled depth is copied over only when there are
    // passes.
    if (!v.passes.empty()) ResolveDepth(main_);
    unsigned source = main_.color;
    std::vector<const Program*> passes;
    // Failed programs stay in the list as null, so that an index here still matches the one in
    // v.passes.
    for (const Material* m : v.passes) passes.push_back(PassProgram(m));
    // At render scale 1 the last pass writes the screen itself, saving a full-screen copy.
    const bool lastToScreen = v.width == screenW_ && v.height == screenH_;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    BlendFor(BlendMode::Opaque);
    glBindVertexArray(emptyVao_);
    if (!v.passes.empty() && (pingPong_.w != v.width || pingPong_.h != v.height))
        BuildTarget(pingPong_, v.width, v.height, false);
    // Alternate between the two colour buffers; the depth stays the scene's.
    unsigned fbos[2] = {pingPong_.fbo, main_.fbo};
    unsigned colors[2] = {pingPong_.color, main_.color};
    // The first pass reads the main buffer and so writes the other one. Three passes at full size
    // go from main to pingPong_, back to main, and then to the screen.
    int next = 0;
    bool onScreen = false;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const Program* p = passes[i];
        // Skipping a failed pass leaves source and next as they are. If it was the last one,
        // onScreen stays false and the copy below still shows the picture.
        if (!p) continue;
        const bool toScreen = lastToScreen && i + 1 == passes.size();
        if (!toScreen && fbos[next] == main_.fbo) {
            // Writing into the main buffer while reading its depth would be a feedback loop:
            // detach depth for the pass and put it back after.
            glBindFramebuffer(GL_FRAMEBUFFER, main_.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0,
                                   0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, toScreen ? 0 : fbos[next]);
        glViewport(0, 0, v.width, v.height);
        DrawPass(*p, v.passes[i], source, main_.depth, v.width, v.height, v.nearClip, v.farClip,
                 v.time);
        onScreen = toScreen;
        source = colors[next];
        next ^= 1;
    }
    if (!passes.empty()) {
        // Done once after the loop, whether or not a pass detached it: the next main view needs
        // its depth buffer attached.
        glBindFramebuffer(GL_FRAMEBUFFER, main_.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                               main_.depth, 0);
    }
    // Also the way to the screen for a view without passes. A 960 x 540 view on a 1920 x 1080
    // screen is enlarged here with linear filtering.
    if (!onScreen) {
        // Stretch the (possibly scaled) view onto the screen.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenW_, screenH_);
        if (const Program* copy = GetProgram("#Copy")) {
            glUseProgram(copy->id);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, source);
            glUniform1i(copy->Loc("uSource"), 0);
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GLBackend::DrawView(const ViewPacket& v) {
    const bool main = v.target == 0;
    if (main) RunScreenPasses();  // a main view whose frame drew nothing after it
    Target* t = nullptr;
    if (main) {
        if (main_.w != v.width || main_.h != v.height || !main_.fbo)
            BuildTarget(main_, v.width, v.height, true);
        t = &main_;
    } else {
        auto it = targets_.find(v.target);
        if (it == targets_.end()) return;
        t = &it->second;
    }
    EnsureSamples(*t, v.samples);
    // Depth still waiting to be resolved belongs to the previous picture, which is about to be
    // cleared.
    t->depthPending = false;
    glBindFramebuffer(GL_FRAMEBUFFER, t->msFbo ? t->msFbo : t->fbo);
    glViewport(0, 0, t->w, t->h);
    // The background gets the fog of the far plane, so that it matches distant shapes. Alpha comes
    // from the camera's own clear colour, unfogged.
    const Color clear = Color::Lerp(v.clearColor, v.volumeFogColor, FarFog(v));
    glClearColor(clear.r, clear.g, clear.b, v.clearColor.a);
    // glClear obeys the depth and stencil masks, so both are opened first.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    DrawScene(v);
    if (t->msFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t->msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t->fbo);
        // Passes and materials sample t->color, which a multisampled renderbuffer cannot supply,
        // so the colour is resolved straight away.
        glBlitFramebuffer(0, 0, t->w, t->h, 0, 0, t->w, t->h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Most pictures are only shown: their depth is resolved when a pass or a blit reads it.
        t->depthPending = t->depth != 0;
    }
    if (main) {
        // The passes wait for the overlay (or whatever comes next on the screen): camera pictures
        // drawn in between get set up while the rasteriser still fills this view.
        pending_.passes.assign(v.screenPasses.begin(), v.screenPasses.end());  // keeps its memory
        // The passes run in a later call, without this packet, so the numbers are copied. The
        // materials are held as plain pointers and have to stay alive until then.
        pending_.width = v.width;
        pending_.height = v.height;
        pending_.nearClip = v.nearClip;
        pending_.farClip = v.farClip;
        pending_.time = v.time;
        pending_.waiting = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLBackend::DrawOverlay(const DrawList2D& list, int screenW, int screenH) {
    // Comes before the early returns: with an empty overlay the main view still has to reach the
    // screen.
    RunScreenPasses();
    if (list.commands.empty() || list.vertices.empty()) return;
    overlayBatcher_.Build(list);
    const std::vector<DrawCommand2D>& batches = overlayBatcher_.Batches();
    if (batches.empty()) return;
    // Full-screen tints and plain panels skip the texture fetch: a software rasteriser pays for
    // it on every pixel they cover.
    const Program* textured = GetProgram("#Overlay");
    const Program* flat =
        GetProgram("#Overlay", GLShaderSources::kNoLights, "#define UNTEXTURED\n");
    if (!textured) return;
    // The textured program can draw everything, as plain commands then bind the white texel.
    if (!flat) flat = textured;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenW, screenH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    BlendFor(BlendMode::Alpha);
    // Uniforms belong to a program, so both need them. The order matters: textured comes last and
    // is left current, which is what bound is set to below.
    for (const Program* p : {flat, textured}) {
        glUseProgram(p->id);
        glUniform2f(p->Loc("uScreen"), static_cast<float>(screenW), static_cast<float>(screenH));
        glUniform1i(p->Loc("uTexture"), 0);
    }
    const Program* bound = textured;
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, list.vertices.size() * sizeof(Vertex2D), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo_);
    const std::vector<std::uint32_t>& indices = overlayBatcher_.Indices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(indices[0]), indices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawCommand2D& c : batches) {
        if (c.clip) {
            glEnable(GL_SCISSOR_TEST);
            // GL counts scissor rows from the bottom, the command from the top: on a 720 high
            // screen, clipY 100 and clipH 50 give 570. Negative sizes are a GL error, so they
            // become 0, which hides the batch.
            glScissor(c.clipX, screenH - c.clipY - c.clipH, std::max(c.clipW, 0),
                      std::max(c.clipH, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const unsigned texture = TextureHandle(c.texture);
        const Program* p = texture == white_ ? flat : textured;
        if (p != bound) glUseProgram(p->id);
        bound = p;
        if (p == textured) glBindTexture(GL_TEXTURE_2D, texture);
        // With an element buffer bound, the pointer argument is a byte offset into that buffer.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(RenderId)));
    }
    // A scissor left on would also cut the clears and framebuffer blits of later views.
    glDisable(GL_SCISSOR_TEST);
    BlendFor(BlendMode::Opaque);
    glBindVertexArray(0);
}

void GLBackend::Blit(const BlitPacket& b) {
    // The waiting passes end by covering the screen, so they have to run before a blit that draws
    // there.
    RunScreenPasses();
    auto src = targets_.find(b.source);
    // The source has to be a render target; an id that names a plain texture is ignored.
    if (src == targets_.end()) return;
    Target& s = src->second;
    ResolveDepth(s);
    // Stays null for target 0, which means the screen.
    const Target* dst = nullptr;
    if (b.target) {
        auto it = targets_.find(b.target);
        if (it == targets_.end()) return;
        dst = &it->second;
    }
    const Program* p = b.material ? PassProgram(b.material) : GetProgram("#Copy");
    if (!p) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    BlendFor(BlendMode::Opaque);
    glBindVertexArray(emptyVao_);
    const bool inPlace = dst == &s;
    if (inPlace) {
        // Reading and writing one texture is a feedback loop: draw into scratch, then copy back.
        if (blitScratch_.w != s.w || blitScratch_.h != s.h)
            BuildTarget(blitScratch_, s.w, s.h, false);
        glBindFramebuffer(GL_FRAMEBUFFER, blitScratch_.fbo);
        glViewport(0, 0, s.w, s.h);
        DrawPass(*p, b.material, s.color, s.depth, s.w, s.h, b.nearClip, b.farClip, b.time);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, blitScratch_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.fbo);
        glBlitFramebuffer(0, 0, s.w, s.h, 0, 0, s.w, s.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, dst ? dst->fbo : 0);
        // uTexel stays the source's so texel fetches cover it whatever the size of the destination.
        glViewport(0, 0, dst ? dst->w : screenW_, dst ? dst->h : screenH_);
        DrawPass(*p, b.material, s.color, s.depth, s.w, s.h, b.nearClip, b.farClip, b.time);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GLBackend::Finish() {
    // The passes have to be issued first, or the wait would not cover them.
    RunScreenPasses();
    glFinish();
}

bool GLBackend::ReadFrame(int& w, int& h, std::vector<std::uint8_t>& rgba) {
    RunScreenPasses();
    // Without a screen size from BeginFrame there is nothing to read, and w, h and rgba stay
    // untouched.
    if (screenW_ <= 0 || screenH_ <= 0) return false;
    w = screenW_;
    h = screenH_;
    std::vector<std::uint8_t> flipped(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    rgba.resize(flipped.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // GL returns the bottom row first, so the rows are reversed: at height 1080, row 0 comes from
    // row 1079.
    for (int y = 0; y < h; ++y) std::memcpy(&rgba[y * row], &flipped[(h - 1 - y) * row], row);
    return true;
}

}  // namespace engine
