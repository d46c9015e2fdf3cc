/*
 * Turns a RenderFrame into pixels with OpenGL 3.3 core or GLES 3.0. Draw paints sky, opaque
 * meshes, blob shadows, lines and particles, see-through meshes and widgets, in that order, into a
 * multisampled off-screen target, resolves that into a second framebuffer that ReadFrame reads,
 * and copies it to the window if there is one. Meshes and font atlases are cached on the GPU by
 * object address and uploaded again when their version changes; per-frame data is streamed, with
 * one instance buffer shared by meshes and shadows. Passes rely on each other's GL state, so one
 * that changes blending, depth writes or the depth function puts it back before it returns.
 */
#include "engine/render/OpenGLRenderer.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Errors.h"
#include "engine/render/Material.h"
#include "engine/ui/FontAtlas.h"

namespace Engine {

namespace {

// Attribute locations shared by every program: per vertex, then the per-instance model matrix
// (a mat4 takes four consecutive locations).
constexpr GLuint PositionLocation = 0;
constexpr GLuint NormalLocation = 1;
// The four columns take locations 2 to 5, so a further mesh attribute would start at 6. The shader
// sources repeat these numbers as literals in their layout qualifiers, and both places have to
// change together.
constexpr GLuint ModelLocation = 2;

// These may reuse the numbers of the mesh attributes because the widgets have their own program
// and their own vertex array, and attribute settings belong to the vertex array.
constexpr GLuint UiPositionLocation = 0;
constexpr GLuint UiUvLocation = 1;
constexpr GLuint UiColorLocation = 2;

// An upper limit: the constructor lowers it to what both the driver and the context offer.
constexpr int WantedSamples = 4;

// vNormal leaves this stage with a length that depends on the scale, so the fragment stage has to
// normalise it. With scale (2, 1, 1) the cofactor matrix is diag(1, 2, 2), and a normal along (1,
// 1, 0) becomes (1, 2, 0): the same direction as the inverse transpose gives with (0.5, 1, 0).
const char* const LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() {
    // The inverse transpose keeps normals square to the surface under non-uniform scale. Its
    // direction is that of the cofactor matrix (three cross products, no inverse per vertex),
    // with the sign of the determinant so mirrored objects keep outward normals.
    mat3 m = mat3(aModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal * sign(dot(m[0], cofactor[0]));
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

// uToLight has to be of unit length and point towards the light, or the dot product is no cosine.
// A face turned away from the light gets the ambient term alone. That term goes by the normal's
// height: n.y = 1 takes the sky colour, -1 the ground colour, and 0 the even mix of both.
const char* const LitFragment = R"(
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    fragColor = vec4(uColor.rgb * (ambient + diffuse * uLightColor), uColor.a);
}
)";

// One triangle that covers the screen, made from the vertex index alone.
const char* const SkyVertex = R"(
out float vHeight;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 position = corner * 2.0 - 1.0;
    vHeight = corner.y;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// The triangle's corners have heights 0, 0 and 2 and reach clip y = 3, so the visible part runs
// from 0 at the bottom edge of the screen to 1 at the top, and the gradient spans exactly the
// screen.
const char* const SkyFragment = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)), 1.0);
}
)";

// vLocal is taken before the model matrix, so it runs from -1 to 1 across the quad and a length of
// 1 is the disc's edge whatever the radius.
const char* const ShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
out vec2 vLocal;
void main() {
    vLocal = aPosition.xz;
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

// Full opacity up to 0.45 of the radius, half at 0.725, nothing from 1 on. The quad's corners, at
// a length of about 1.41, come out fully transparent, which is what makes the square look round.
const char* const ShadowFragment = R"(
in vec2 vLocal;
uniform float uOpacity;
out vec4 fragColor;
void main() {
    float fade = 1.0 - smoothstep(0.45, 1.0, length(vLocal));
    fragColor = vec4(0.0, 0.0, 0.0, uOpacity * fade);
}
)";

// Positions are in world space already, so there is no model matrix here.
const char* const LineVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const LineFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// One quad per instance, its corners from the vertex index, spread along the camera's right and
// up axes so the dot always faces the viewer.
const char* const ParticleVertexShader = R"(
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    const vec2 corners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                    vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
    vec2 corner = corners[gl_VertexID];
    vCorner = corner;
    vColor = aColor;
    vec3 world = aCentreSize.xyz + (corner.x * uRight + corner.y * uUp) * (0.5 * aCentreSize.w);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A round dot with a soft rim and a brighter core.
const char* const ParticleFragmentShader = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float alpha = vColor.a * (1.0 - smoothstep(0.7, 1.0, r));
    if (alpha <= 0.0)
        discard;
    vec3 core = mix(vColor.rgb, vec3(1.0), 0.35 * (1.0 - smoothstep(0.0, 0.6, r)));
    fragColor = vec4(core, alpha);
}
)";

// Screen pixels to clip space; y is up in both.
const char* const UiVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas holds coverage in its red channel; plain quads skip it.
const char* const UiFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform float uTextured;
out vec4 fragColor;
void main() {
    float coverage = mix(1.0, texture(uAtlas, vUv).r, uTextured);
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

#ifdef __EMSCRIPTEN__
// The browser's WebGL2 is OpenGL ES 3.0; its canvas context is made as WebGL2 or not at all.
bool IsDesktopGl() {
    return false;
}
// Versions are written as ten times the major number plus the minor one, the form epoxy_gl_version
// returns, so 3.0 is 30 and the constructor can compare both builds alike.
int GlVersion() {
    return 30;
}
#else
bool IsDesktopGl() {
    return epoxy_is_desktop_gl();
}
int GlVersion() {
    return epoxy_gl_version();
}
#endif

// Put in front of each shader body so that one source serves both dialects. The #version directive
// has to come before anything else in the source, so the bodies carry none. GLES fragment shaders
// have no default precision for floats, hence the second line there.
std::string VersionLine() {
    return IsDesktopGl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

// Returns a shader that the caller must delete, or throws with the driver's log. `name` serves the
// error message alone.
GLuint CompileShader(GLenum stage, const char* body, const char* name) {
    const std::string source = VersionLine() + body;
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the closing null and is 0 when there is no log, so the buffer
        // holds at least one character. Passing log.c_str() to the message then stops at that null
        // instead of printing it.
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        // The log is copied by now and the throw would lose the shader's name, so it is deleted
        // first.
        glDeleteShader(shader);
        throw InvalidOperationError(
            fmt::format("the {} shader does not compile: {}", name, log.c_str()));
    }
    return shader;
}

// Compiles both stages and links them into a program that the caller owns. A failure throws, so a
// returned program is always a linked one.
GLuint LinkProgram(const char* vertex, const char* fragment, const char* name) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, name);
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, name);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader that is still attached is only marked here and goes away with its program, so
    // neither path below has to free it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        glDeleteProgram(program);
        throw InvalidOperationError(
            fmt::format("the {} shader program does not link: {}", name, log.c_str()));
    }
    return program;
}

// A triangle list with each distinct vertex once: smooth surfaces share most corners, so the
// GPU shades each once instead of up to six times.
struct IndexedMesh {
    // In order of first appearance among the corners.
    std::vector<MeshVertex> vertices;
    // One entry per input corner, in input order, so three in a row still make a triangle.
    std::vector<std::uint32_t> indices;
};

// Merges corners whose position and normal are the same bit for bit. Two triangles A B C and A C D
// give the vertices A B C D and the indices 0 1 2 0 2 3. Corners that share a position but not a
// normal stay apart, so the edges of a box keep their flat shading. Empty input gives two empty
// lists.
IndexedMesh IndexVertices(const std::vector<MeshVertex>& corners) {
    using Key = std::array<std::uint32_t, 6>;
    // The standard library has no hash for std::array, so the map needs its own.
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            // 64-bit FNV-1a on every platform (std::size_t is 32 bits in WebAssembly).
            std::uint64_t h = 1469598103934665603ull;
            for (const std::uint32_t word : key)
                h = (h ^ word) * 1099511628211ull;
            // Folds the upper half into the lower, so that where std::size_t has 32 bits and the
            // cast drops the upper half, those bits still count.
            return static_cast<std::size_t>(h ^ (h >> 32));
        }
    };
    IndexedMesh out;
    out.indices.reserve(corners.size());
    std::unordered_map<Key, std::uint32_t, KeyHash> seen;
    for (const MeshVertex& corner : corners) {
        const float values[6] = {corner.position.x, corner.position.y, corner.position.z,
                                 corner.normal.x,   corner.normal.y,   corner.normal.z};
        Key key;
        // Copies the bits of the floats, so equality is that of bits and not of values: 0.0 and
        // -0.0 remain two vertices, which costs a little sharing but changes no shape, and a NaN
        // matches itself, which it would not as a float.
        std::memcpy(key.data(), values, sizeof(values));
        // The size of the list is the index the corner gets if it is new, which holds because it
        // is appended straight after. For a corner seen before, emplace changes nothing and `at`
        // leads to the first one's index.
        const auto [at, added] = seen.emplace(key, static_cast<std::uint32_t>(out.vertices.size()));
        if (added)
            out.vertices.push_back(corner);
        out.indices.push_back(at->second);
    }
    return out;
}

// Gives -1 for a name the linked program does not use, and the glUniform calls ignore -1 without
// an error, so a misspelt name shows up only as a wrong picture.
GLint Uniform(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

}  // namespace

// The order matters: the context has to be current before the first GL call, its version is
// checked before shaders that depend on it are compiled, and the instance buffer has to exist
// before CreateShadowQuad ties it to a vertex array.
OpenGLRenderer::OpenGLRenderer(GameEngine& engine, std::unique_ptr<GraphicsContext> context)
    : Renderer(engine), _context(std::move(context)) {
    // Tests the member, since the parameter has been moved from by now.
    if (!_context)
        throw InvalidOperationError("an OpenGLRenderer needs a graphics context");
    _context->MakeCurrent();
    if (GlVersion() < (IsDesktopGl() ? 33 : 30))
        throw GraphicsContextError(fmt::format(
            "the OpenGL context is version {}.{}: the renderer needs OpenGL 3.3 core or GLES 3.0",
            GlVersion() / 10, GlVersion() % 10));
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The inner clamp keeps the context's figure within 1 to 4, the outer one keeps the driver's
    // below that. A driver with 8 samples and a context with 2 give 2; a driver with 1 gives 1
    // whatever the context says.
    _samples = std::clamp(maxSamples, 1, std::clamp(_context->MaximumSamples(), 1, WantedSamples));

    CreatePrograms();
    // The core profile refuses to draw with no vertex array bound, even when the shader reads no
    // attributes, so the sky pass binds this one.
    glGenVertexArrays(1, &_emptyVertexArray);
    glGenBuffers(1, &_instanceBuffer);
    CreateShadowQuad();
    CreateUiBuffers();
    CreateEffectBuffers();
}

// The GL names belong to this context, so it is made current first; it is still alive here, as
// members are destroyed after this body. The cached entries are freed without touching the meshes
// or atlases themselves, and GL ignores a name of 0, so targets that were never made need no test.
OpenGLRenderer::~OpenGLRenderer() {
    _context->MakeCurrent();
    for (auto& [mesh, gpu] : _meshes) {
        glDeleteVertexArrays(1, &gpu.vertexArray);
        glDeleteBuffers(1, &gpu.vertexBuffer);
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
    DeleteTargets();
    for (auto& [atlas, gpu] : _atlases)
        glDeleteTextures(1, &gpu.texture);
    glDeleteVertexArrays(1, &_uiVertexArray);
    glDeleteBuffers(1, &_uiBuffer);
    glDeleteProgram(_uiProgram);
    glDeleteVertexArrays(1, &_lineVertexArray);
    glDeleteBuffers(1, &_lineBuffer);
    glDeleteVertexArrays(1, &_particleVertexArray);
    glDeleteBuffers(1, &_particleBuffer);
    glDeleteProgram(_lineProgram);
    glDeleteProgram(_particleProgram);
    glDeleteVertexArrays(1, &_shadowVertexArray);
    glDeleteBuffers(1, &_shadowQuadBuffer);
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_emptyVertexArray);
    glDeleteProgram(_litProgram);
    glDeleteProgram(_skyProgram);
    glDeleteProgram(_shadowProgram);
}

void OpenGLRenderer::CreatePrograms() {
    _litProgram = LinkProgram(LitVertex, LitFragment, "lit mesh");
    _skyProgram = LinkProgram(SkyVertex, SkyFragment, "sky");
    _shadowProgram = LinkProgram(ShadowVertex, ShadowFragment, "blob shadow");
    _uiProgram = LinkProgram(UiVertexShader, UiFragmentShader, "screen widget");
    _lineProgram = LinkProgram(LineVertexShader, LineFragmentShader, "line");
    _particleProgram = LinkProgram(ParticleVertexShader, ParticleFragmentShader, "particle");
}

// glVertexAttribPointer stores the buffer bound at that moment in the vertex array. The layouts
// are therefore set once here, and DrawEffects only has to refill the same buffers. The locations
// 0 and 1 are those in the line and particle shaders.
void OpenGLRenderer::CreateEffectBuffers() {
    glGenVertexArrays(1, &_lineVertexArray);
    glGenBuffers(1, &_lineBuffer);
    glBindVertexArray(_lineVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _lineBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<const void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<const void*>(offsetof(LineVertex, color)));

    glGenVertexArrays(1, &_particleVertexArray);
    glGenBuffers(1, &_particleBuffer);
    glBindVertexArray(_particleVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    // Centre and size together in one vec4, then the colour; both per instance.
    glEnableVertexAttribArray(0);
    // Reads four floats from `centre` on, so it relies on the size lying directly behind the three
    // floats of the centre in ParticleInstance.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(offsetof(ParticleInstance, centre)));
    // A divisor of 1 moves on once per instance instead of once per vertex, so the six corners of
    // a dot share one centre, size and colour.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(offsetof(ParticleInstance, color)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
}

// Draws the lines, then the particles, each kind in one call and in the order the frame lists
// them; nothing is sorted by distance here. The line vertices are triangles, three vertices each.
// With neither kind present the GL state is left untouched.
void OpenGLRenderer::DrawEffects(const RenderFrame& frame, const glm::mat4& viewProjection) {
    if (frame.lineVertices.empty() && frame.particles.empty())
        return;
    // Over the opaque scene and tested against it, but writing no depth, so see-through parts
    // never hide each other. Alpha is left alone so the frame stays opaque.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    if (!frame.lineVertices.empty()) {
        glUseProgram(_lineProgram);
        glUniformMatrix4fv(Uniform(_lineProgram, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glBindVertexArray(_lineVertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, _lineBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(frame.lineVertices.size() * sizeof(LineVertex)),
                     frame.lineVertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.lineVertices.size()));
        ++_drawCalls;
    }
    if (!frame.particles.empty()) {
        glUseProgram(_particleProgram);
        glUniformMatrix4fv(Uniform(_particleProgram, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        // The camera's right and up axes in world space: the rows of the view rotation.
        const glm::vec3 right(frame.view[0][0], frame.view[1][0], frame.view[2][0]);
        // glm indexes a matrix as [column][row], so [0][1], [1][1], [2][1] walk along row 1. A
        // view without rotation gives right (1, 0, 0) and up (0, 1, 0).
        const glm::vec3 up(frame.view[0][1], frame.view[1][1], frame.view[2][1]);
        glUniform3fv(Uniform(_particleProgram, "uRight"), 1, glm::value_ptr(right));
        glUniform3fv(Uniform(_particleProgram, "uUp"), 1, glm::value_ptr(up));
        glBindVertexArray(_particleVertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(frame.particles.size() * sizeof(ParticleInstance)),
                     frame.particles.data(), GL_STREAM_DRAW);
        // Six vertices per instance with no vertex data behind them: the shader picks each corner
        // by gl_VertexID.
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(frame.particles.size()));
        ++_drawCalls;
    }
    glDisable(GL_BLEND);
    // The see-through meshes come next and start by writing their depth, which needs the mask on.
    glDepthMask(GL_TRUE);
}

// Records the interleaved layout of UiVertex once; the vertices themselves arrive in DrawUi.
void OpenGLRenderer::CreateUiBuffers() {
    glGenVertexArrays(1, &_uiVertexArray);
    glGenBuffers(1, &_uiBuffer);
    glBindVertexArray(_uiVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    glEnableVertexAttribArray(UiPositionLocation);
    glVertexAttribPointer(UiPositionLocation, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(UiUvLocation);
    glVertexAttribPointer(UiUvLocation, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(UiColorLocation);
    glVertexAttribPointer(UiColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
}

// Returns the atlas's texture, made on first use and filled again when the size or the version of
// the atlas has changed. It also leaves that texture bound on the active unit, and DrawUi depends
// on this, since it does not use the returned name.
unsigned OpenGLRenderer::AtlasTexture(const FontAtlas& atlas) {
    auto found = _atlases.find(&atlas);
    if (found == _atlases.end()) {
        GpuAtlas gpu;
        glGenTextures(1, &gpu.texture);
        glBindTexture(GL_TEXTURE_2D, gpu.texture);
        // The default minifying filter expects mipmaps. This texture has only its base level and
        // would count as incomplete with that filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        found = _atlases.emplace(&atlas, gpu).first;
    }
    GpuAtlas& gpu = found->second;
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    const std::size_t bytes = static_cast<std::size_t>(atlas.AtlasWidth()) *
                              static_cast<std::size_t>(atlas.AtlasHeight());
    const bool stale = gpu.width != atlas.AtlasWidth() || gpu.height != atlas.AtlasHeight() ||
                       gpu.version != atlas.AtlasVersion();
    // Uploads only when the pixel list covers the whole area, as glTexImage2D reads that many
    // bytes whatever the list holds. When it is skipped, the recorded size and version stay as
    // they were, so the next call tries again.
    if (stale && atlas.AtlasPixels().size() >= bytes && bytes > 0) {
        // Rows are bytes wide, not padded to four.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.AtlasWidth(), atlas.AtlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, atlas.AtlasPixels().data());
        gpu.width = atlas.AtlasWidth();
        gpu.height = atlas.AtlasHeight();
        gpu.version = atlas.AtlasVersion();
    }
    return gpu.texture;
}

// Draws the runs in the frame's order with no depth test, so a later one covers an earlier one.
// All the vertices go up once and each run draws its own stretch of them. Positions are in pixels
// of `size`: at 800 x 600 the point (400, 300) lands on the clip-space centre (0, 0).
void OpenGLRenderer::DrawUi(const RenderFrame& frame, glm::ivec2 size) {
    if (frame.uiRuns.empty())
        return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha is left alone so the frame stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(_uiProgram);
    glUniform2f(Uniform(_uiProgram, "uScreen"), static_cast<float>(size.x),
                static_cast<float>(size.y));
    // The sampler takes the number of a texture unit, not a texture name; 0 matches the unit made
    // active below.
    glUniform1i(Uniform(_uiProgram, "uAtlas"), 0);
    const GLint textured = Uniform(_uiProgram, "uTextured");
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_uiVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(frame.uiVertices.size() * sizeof(UiVertex)),
                 frame.uiVertices.data(), GL_STREAM_DRAW);
    for (const UiDrawRun& run : frame.uiRuns) {
        if (run.atlas != nullptr) {
            AtlasTexture(*run.atlas);
            glUniform1f(textured, 1.0f);
        } else {
            // With 0 the shader's mix gives a coverage of 1 and drops whatever it sampled, so the
            // texture of an earlier run can stay bound.
            glUniform1f(textured, 0.0f);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++_drawCalls;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Two triangles spanning -1 to 1 on XZ at height 0, so that scaling by a radius gives a disc of
// that radius.
void OpenGLRenderer::CreateShadowQuad() {
    const float quad[] = {-1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, -1, 1, 0, 1, -1, 0, 1};
    glGenVertexArrays(1, &_shadowVertexArray);
    glGenBuffers(1, &_shadowQuadBuffer);
    glBindVertexArray(_shadowVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowQuadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(PositionLocation);
    glVertexAttribPointer(PositionLocation, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    // Has to follow the position pointer: it binds the instance buffer to GL_ARRAY_BUFFER, and a
    // pointer set after it would read matrices as positions.
    BindInstanceAttributes(_shadowVertexArray);
    glBindVertexArray(0);
}

// Adds the per-instance model matrix to a vertex array. The array refers to the buffer object and
// not to its contents, so UploadInstances can give that buffer new storage without this being done
// again. Both the vertex array and the instance buffer are left bound.
void OpenGLRenderer::BindInstanceAttributes(unsigned vertexArray) {
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint location = ModelLocation + column;
        glEnableVertexAttribArray(location);
        // An attribute holds at most four floats, so the matrix goes in by columns of 16 bytes:
        // column 2 is location 4 at offset 32, with 64 bytes from one instance to the next. glm
        // stores matrices by column, as the shader's mat4 expects.
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<const void*>(column * sizeof(glm::vec4)));
        glVertexAttribDivisor(location, 1);
    }
}

// Clearing the names means a second call deletes nothing, because GL ignores 0. The zero size
// makes ResizeTargets build anew, and ReadFrame throws until another frame has been drawn.
void OpenGLRenderer::DeleteTargets() {
    glDeleteFramebuffers(1, &_msFramebuffer);
    glDeleteRenderbuffers(1, &_msColor);
    glDeleteRenderbuffers(1, &_msDepth);
    glDeleteFramebuffers(1, &_resolveFramebuffer);
    glDeleteRenderbuffers(1, &_resolveColor);
    _msFramebuffer = _msColor = _msDepth = _resolveFramebuffer = _resolveColor = 0;
    _size = glm::ivec2(0);
    _hasFrame = false;
}

// Makes a multisampled target to draw into and a plain one to resolve into, which is needed
// because glReadPixels cannot read multisampled framebuffers. Does nothing while the size stays
// the same, so Draw can call it for every frame.
void OpenGLRenderer::ResizeTargets(glm::ivec2 size) {
    if (size == _size)
        return;
    DeleteTargets();
    // Zero samples is a plain buffer, for drivers without multisampling.
    const GLsizei samples = _samples > 1 ? _samples : 0;

    glGenRenderbuffers(1, &_msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &_msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glGenFramebuffers(1, &_msFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _msFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw GraphicsContextError(
            fmt::format("the driver cannot draw into a {}x{} framebuffer with {} samples", size.x,
                        size.y, _samples));

    glGenRenderbuffers(1, &_resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenFramebuffers(1, &_resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColor);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw GraphicsContextError(
            fmt::format("the driver cannot read back a {}x{} framebuffer", size.x, size.y));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Set last: if a check above throws, the size is still zero, and the next call clears away the
    // half-built targets and starts over.
    _size = size;
}

// Returns the GPU copy of the mesh, made on first use and filled again when the mesh's version has
// moved on. Entries are found by address, so the stored Ref is what tells a living mesh from an
// old one whose address was reused.
OpenGLRenderer::GpuMesh& OpenGLRenderer::Upload(const Mesh& mesh) {
    auto found = _meshes.find(&mesh);
    // A dead entry at this address belonged to a mesh destroyed since; this is a new one.
    if (found != _meshes.end() && !found->second.mesh) {
        glDeleteVertexArrays(1, &found->second.vertexArray);
        glDeleteBuffers(1, &found->second.vertexBuffer);
        glDeleteBuffers(1, &found->second.indexBuffer);
        _meshes.erase(found);
        found = _meshes.end();
    }
    if (found == _meshes.end()) {
        GpuMesh gpu;
        gpu.mesh = Ref<const Mesh>(&mesh);
        // Differs from the mesh's version on purpose, so that the check below does the first
        // upload. At version 0 the unsigned subtraction wraps round to the largest value, which
        // differs as well.
        gpu.version = mesh.Version() - 1;
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindVertexArray(gpu.vertexArray);
        // The index buffer binding is part of the vertex array and comes back whenever that is
        // bound. The GL_ARRAY_BUFFER binding is not; each attribute pointer below captures it
        // instead.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glEnableVertexAttribArray(PositionLocation);
        glVertexAttribPointer(PositionLocation, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(NormalLocation);
        glVertexAttribPointer(NormalLocation, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        // Comes after the position and normal pointers because it changes the GL_ARRAY_BUFFER
        // binding they are taken from.
        BindInstanceAttributes(gpu.vertexArray);
        found = _meshes.emplace(&mesh, gpu).first;
    }
    GpuMesh& gpu = found->second;
    if (gpu.version != mesh.Version()) {
        const IndexedMesh indexed = IndexVertices(mesh.Vertices());
        // Also brings back the mesh's own index buffer, which is where the GL_ELEMENT_ARRAY_BUFFER
        // upload below goes.
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indexed.vertices.size() * sizeof(MeshVertex)),
                     indexed.vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indexed.indices.size() * sizeof(std::uint32_t)),
                     indexed.indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        // Counts indices, the corners to draw, and not the distinct vertices: a quad of two
        // triangles has 6 here though it stores 4 vertices. An empty mesh gives 0, and DrawMeshes
        // skips it.
        gpu.vertexCount = static_cast<int>(indexed.indices.size());
        gpu.version = mesh.Version();
    }
    return gpu;
}

// Frees the GL objects of meshes destroyed since the last frame. Draw runs it before anything is
// uploaded, so the cache does not grow with meshes that are gone.
void OpenGLRenderer::ReleaseDeadMeshes() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.mesh) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vertexArray);
        glDeleteBuffers(1, &it->second.vertexBuffer);
        glDeleteBuffers(1, &it->second.indexBuffer);
        // erase returns the entry after the removed one, so the loop moves on without an increment
        // of the dead iterator.
        it = _meshes.erase(it);
    }
}

// Replaces the contents of the one buffer that every mesh and the shadow quad read their matrices
// from, so each upload must be followed by its draw before the next upload.
void OpenGLRenderer::UploadInstances(const std::vector<glm::mat4>& models) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // A fresh store each time, so the driver need not wait for the previous draw to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4)),
                 models.data(), GL_STREAM_DRAW);
}

// Draws either the opaque or the see-through batches, each batch with all its instances at once.
// An alpha of exactly 1 counts as opaque. Draw calls it once for each kind, with the shadows and
// effects in between.
void OpenGLRenderer::DrawMeshes(const RenderFrame& frame, const glm::mat4& viewProjection,
                                bool seeThrough) {
    const auto isSeeThrough = [](const RenderBatch& batch) {
        return batch.material->Color().a < 1.0f;
    };
    // With no batch of the wanted kind it returns before any GL state is set.
    if (std::none_of(frame.batches.begin(), frame.batches.end(),
                     [&](const RenderBatch& batch) { return isSeeThrough(batch) == seeThrough; }))
        return;
    const RenderSettings& settings = Settings();
    glUseProgram(_litProgram);
    glUniformMatrix4fv(Uniform(_litProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    // lightDirection is the way the light travels, while the shader wants the way back to it: (0,
    // -2, 0) becomes (0, 1, 0). Its length has no effect on brightness, but it must not be zero,
    // as it is divided by.
    const glm::vec3 toLight = -glm::normalize(settings.lightDirection);
    glUniform3fv(Uniform(_litProgram, "uToLight"), 1, glm::value_ptr(toLight));
    glUniform3fv(Uniform(_litProgram, "uLightColor"), 1, glm::value_ptr(settings.lightColor));
    glUniform3fv(Uniform(_litProgram, "uAmbientSky"), 1, glm::value_ptr(settings.ambientSky));
    glUniform3fv(Uniform(_litProgram, "uAmbientGround"), 1, glm::value_ptr(settings.ambientGround));
    const GLint color = Uniform(_litProgram, "uColor");
    for (const RenderBatch& batch : frame.batches) {
        if (isSeeThrough(batch) != seeThrough)
            continue;
        const GpuMesh& gpu = Upload(*batch.mesh);
        if (gpu.vertexCount == 0)
            continue;
        UploadInstances(batch.models);
        glUniform4fv(color, 1, glm::value_ptr(batch.material->Color()));
        // Bound only now because Upload ends with no vertex array bound when it has refilled a
        // mesh.
        glBindVertexArray(gpu.vertexArray);
        // Shared by both kinds: an opaque batch runs it once, a see-through one twice, and
        // _drawCalls counts each run.
        const auto draw = [&] {
            glDrawElementsInstanced(GL_TRIANGLES, gpu.vertexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.models.size()));
            ++_drawCalls;
        };
        if (!seeThrough) {
            draw();
            continue;
        }
        // A ghost shows only its own nearest surface, not its insides or its far side: its depth
        // first, without colour, then its colour where it is that nearest surface, blended over
        // what lies behind. Alpha is left alone so the frame stays opaque.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // The depth written here stays, so a ghost from a later batch shows nothing where it lies
        // behind this one.
        draw();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The second draw yields the same depths as the first, and GL_LESS would reject every one
        // of them.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        draw();
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        // Back to the function Draw has set, so the next batch's depth draw starts from the same
        // state as this one.
        glDepthFunc(GL_LESS);
    }
}

// Renders a whole frame and presents it. It sets the state it needs at the start instead of
// trusting what the last frame left behind.
void OpenGLRenderer::Draw(const RenderFrame& frame) {
    _context->MakeCurrent();
    ReleaseDeadMeshes();
    // Without a camera the target keeps its last size, raised to at least 1 x 1 because a
    // framebuffer of zero size cannot be complete.
    const glm::ivec2 size = frame.hasCamera ? frame.screen : glm::max(_size, glm::ivec2(1));
    ResizeTargets(size);
    _drawCalls = 0;
    const RenderSettings& settings = frame.settings;

    // Bound after ResizeTargets, which leaves the resolve framebuffer bound when it rebuilds.
    glBindFramebuffer(GL_FRAMEBUFFER, _msFramebuffer);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // glClear obeys the depth mask, so with the mask off the old depths would stay.
    glDepthMask(GL_TRUE);
    // Colour needs no clearing, as the sky covers every pixel.
    glClear(GL_DEPTH_BUFFER_BIT);

    // Switching the test off also stops depth writes, so the sky leaves the cleared far depth in
    // place and everything drawn later passes in front of it.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(_skyProgram);
    glUniform3fv(Uniform(_skyProgram, "uTop"), 1, glm::value_ptr(settings.skyTop));
    glUniform3fv(Uniform(_skyProgram, "uBottom"), 1, glm::value_ptr(settings.skyBottom));
    glBindVertexArray(_emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_drawCalls;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The view applies first, then the projection, as the vector stands on the right in the
    // shaders.
    const glm::mat4 viewProjection = frame.projection * frame.view;
    DrawMeshes(frame, viewProjection, false);

    if (!frame.shadows.empty()) {
        // One matrix per shadow, scaled and then moved. A radius of 2 at (3, 0, 4) takes the
        // quad's corner (1, 0, 1) to (5, 0, 6). The quad is flat, so its Y scale stays 1.
        std::vector<glm::mat4> discs;
        discs.reserve(frame.shadows.size());
        for (const BlobShadow& shadow : frame.shadows)
            discs.push_back(glm::scale(glm::translate(glm::mat4(1.0f), shadow.centre),
                                       glm::vec3(shadow.radius, 1.0f, shadow.radius)));
        UploadInstances(discs);
        glUseProgram(_shadowProgram);
        glUniformMatrix4fv(Uniform(_shadowProgram, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniform1f(Uniform(_shadowProgram, "uOpacity"), settings.shadowOpacity);
        // Drawn over the ground without writing depth; the offset wins the tie with a ground
        // mesh at the same height. Alpha is left alone so the frame stays opaque.
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the discs towards the viewer in depth alone, without moving them on
        // screen.
        glPolygonOffset(-1.0f, -4.0f);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glBindVertexArray(_shadowVertexArray);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(discs.size()));
        ++_drawCalls;
        glDisable(GL_BLEND);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
    }
    DrawEffects(frame, viewProjection);
    // Last of the world, so lines and dots behind a ghost show through it too.
    DrawMeshes(frame, viewProjection, true);
    DrawUi(frame, size);
    glBindVertexArray(0);

    // Resolve the samples into the frame that screenshots read.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
    // A multisample resolve needs source and target rectangles of equal size, so fitting the image
    // to the window is left to a second copy below.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    _hasFrame = true;

    if (_context->HasWindow()) {
        // The window's drawable area may differ from the frame's size, in which case the copy
        // stretches the image and uses linear filtering to smooth it; at equal sizes it goes pixel
        // for pixel.
        const glm::ivec2 drawable = _context->DrawableSize();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                          drawable == size ? GL_NEAREST : GL_LINEAR);
        _context->Present();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the last resolved frame as RGBA with four bytes per pixel. glReadPixels delivers the
// bottom row first, so the rows are flipped before the image is returned. Throws if no frame has
// been drawn since the targets were last rebuilt.
Screenshot OpenGLRenderer::ReadFrame() {
    if (!_hasFrame)
        throw InvalidOperationError("no frame drawn yet: read the frame after a Step()");
    _context->MakeCurrent();
    Screenshot image{_size.x, _size.y, {}};
    // Widening the first factor makes the whole product std::size_t. In int, 30000 x 20000 x 4 =
    // 2.4 billion would overflow.
    image.pixels.resize(static_cast<std::size_t>(_size.x) * _size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows follow each other without padding, which is the layout the pixel list was sized for.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    FlipRows(image);
    return image;
}

}  // namespace Engine
