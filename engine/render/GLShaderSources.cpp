/*
 * Produces the GLSL text of both stages of a program by joining a version header, defines and
 * shared chunks picked by shader name. Features turns material, override and view values into
 * defines; Build passes them and the light counts to Vertex and Fragment, then ForwardUniforms
 * rewrites the pair. The chunks are joined as plain text, so a helper such as ExpNegative or Hash
 * has to stand before the chunk that calls it. The rewriting searches that text and depends on how
 * the chunks spell uniforms and main.
 */
#include "engine/render/GLShaderSources.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {

// Lights are plain uniforms, one set per light, named in the DIRECT_LIGHTS and SHADE_LIGHTS lists
// when the program is built, so each can be forwarded to the fragment stage on its own.
std::string LightDeclarations(GLShaderSources::LightMix lights) {
    // Numbers run through directional lights, then spots, then points: a mix of 1, 2 and 1 makes
    // light 0 directional, 1 and 2 spots, and 3 a point light. Whoever sets the uniforms must
    // number them alike.
    const int total = lights.directional + lights.spot + lights.point;
    std::string d;
    for (int i = 0; i < total; ++i) {
        const std::string k = std::to_string(i);
        d += "uniform vec4 uLightPos" + k + ";\nuniform vec4 uLightDir" + k +
             ";\nuniform vec4 uLightColor" + k + ";\nuniform vec4 uLightCone" + k + ";\n";
    }
    // Spelled out, so the names can be found in the text (see ForwardUniforms).
    auto args = [](int i) {
        const std::string k = std::to_string(i);
        return "(uLightPos" + k + ", uLightDir" + k + ", uLightColor" + k + ", uLightCone" + k +
               ")";
    };
    // With no lights of a kind the define is empty, so the bare DIRECT_LIGHTS or SHADE_LIGHTS in a
    // body expands to nothing. DIRECT, SPOT and POINT may be defined further down.
    d += "#define DIRECT_LIGHTS";
    for (int i = 0; i < lights.directional; ++i) d += " DIRECT" + args(i);
    d += "\n#define SHADE_LIGHTS";
    for (int i = lights.directional; i < lights.directional + lights.spot; ++i)
        d += " SPOT" + args(i);
    for (int i = lights.directional + lights.spot; i < total; ++i) d += " POINT" + args(i);
    return d + "\n";
}

std::string Header(bool desktop, const std::string& features = {},
                   GLShaderSources::LightMix lights = GLShaderSources::kNoLights) {
    // GLSL wants the version line before everything else, and an ES fragment shader has no default
    // float precision, hence the extra lines there.
    std::string h = desktop ? "#version 330 core\n"
                            : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return h + LightDeclarations(lights) + features;
}

std::string Define(const char* name, int value = 1) {
    return std::string("#define ") + name + " " + std::to_string(value) + "\n";
}

// A mat4 takes four locations (3 to 6) and a mat3 three (7 to 9), so aColor starts at 10. uExtrude
// is added after aModel, so it is a distance in world units whatever the instance's scale.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in mat4 aModel;  // per instance: draws of one mesh and material go together
layout(location = 7) in mat3 aNormalMat;
layout(location = 10) in vec4 aColor;  // the material's _Color, per instance so looks batch across colours
uniform mat4 uViewProj;
uniform float uExtrude;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec4 _MainTex_ST;
uniform vec4 _BaseMap_ST;
uniform vec4 _TintColor;
uniform vec4 TintColor;
uniform vec4 _EmissionColor;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec3 vLight;       // ambient plus the directional lights
out float vFogDepth;   // view depth over the fog volume's distance
// What is the same over a whole draw is worked out here, not for every pixel.
flat out vec4 vColor;  // _Color times _TintColor
flat out vec3 vAdd;    // emission plus the glow of TintColor
#define DIRECT(pos, dir, colour, cone) vLight += colour.rgb * max(dot(ln, -dir.xyz), 0.0);
void main() {
    vec3 n = normalize(aNormalMat * aNormal);
    vec4 w = aModel * vec4(aPos, 1.0);
    w.xyz += n * uExtrude;
    vWorld = w.xyz;
    vNormal = n;
#ifdef SURFACE
    vUV = aUV * _MainTex_ST.xy * _BaseMap_ST.xy + _MainTex_ST.zw + _BaseMap_ST.zw;
    vColor = aColor * _TintColor;
    vAdd = _EmissionColor.rgb + TintColor.rgb * TintColor.a;
#else
    vUV = aUV;
    vColor = aColor;
    vAdd = vec3(0.0);
#endif
    // Light from far away falls alike over a flat face, so it is worked out per corner, not per
    // pixel; the face turned to the eye is the lit one, as in the pixel shading.
    vec3 ln = dot(n, uEye - w.xyz) < 0.0 ? -n : n;
    vLight = uAmbient;
    DIRECT_LIGHTS
    vFogDepth = VolumeFogDepth(w.xyz);
    gl_Position = uViewProj * w;
}
)";

// e^-x for x >= 0 as 2^-floor(t) times a cubic in the fraction (off by under 1e-4): a software
// rasteriser's exp() costs several times as much, for every pixel.
const char* kExpNegative = R"(
float ExpNegative(float x) {
    float t = clamp(x * 1.442695, 0.0, 126.0);
    float i = floor(t), f = t - i;
    return (1.0 + f * (-0.691838 + f * (0.2319442 - f * 0.040171))) * intBitsToFloat((127 - int(i)) << 23);
}
)";

// The fog volume by depth along the view, as the fog pass would lay it over the finished picture.
const std::string kVolumeFog = std::string(kExpNegative) + R"(
uniform vec4 uVolumeFog;   // rgb colour, w intensity (0 off)
uniform vec4 uViewDepth;   // the view matrix's depth row: dot with (world, 1) is the view depth
uniform float uVolumeFogDistance;
// View depth over the fog distance: linear over a triangle, so vertices can work it out.
float VolumeFogDepth(vec3 world) { return (dot(uViewDepth.xyz, world) + uViewDepth.w) / uVolumeFogDistance; }
float VolumeFogAmount(float depth) { return clamp(uVolumeFog.w * (1.0 - ExpNegative(depth)), 0.0, 1.0); }
vec3 VolumeFog(vec3 c, float depth) {
#ifdef VOLUME_FOG
    c = mix(c, uVolumeFog.rgb, VolumeFogAmount(depth));
#endif
    return c;
}
)";

// Needs kVolumeFog in front of it for ExpNegative and VolumeFog. Light ends exactly at its range:
// with range 10, pos.w is 0.1, so at distance 5 x is 0.5 and a quarter of the light is left. Shade
// starts from vLight, which already holds ambient and directional light, and adds only spots and
// points. With a uFog density of 0.1, a surface 10 away keeps e^-1, about 0.37, of its colour.
const char* kLighting = R"(
uniform vec3 uEye;
uniform vec4 uFog;            // rgb colour, w density (0 off)
in vec3 vLight;
in float vFogDepth;
// Only spot lights (the flashlight) leave a glint: bare bulbs in a dusty school barely do, and
// every pixel would pay for it.
vec3 Reflect(vec3 n, vec3 v, vec3 L, vec3 colour) {
    float ndl = max(dot(n, L), 0.0);
    // x^32 by squaring: pow() is an exp and a log per pixel on a software rasteriser.
    float h = max(dot(n, normalize(L + v)), 0.0);
    h *= h; h *= h; h *= h; h *= h; h *= h;
    return colour * (ndl + h * 0.15);
}
// pos: xyz position, w one over the range; dir: xyz direction; colour: rgb colour times intensity;
// cone: x cos outer, y one over (cos inner - cos outer). Reciprocals come with the light and square
// roots go by inversesqrt: a software rasteriser divides slowly, for every pixel of every light.
float Falloff(vec4 pos, vec3 world, out vec3 L) {
    vec3 d = pos.xyz - world;
    float dd = max(dot(d, d), 1e-8);
    float inv = inversesqrt(dd);
    L = d * inv;
    float x = clamp(1.0 - dd * inv * pos.w, 0.0, 1.0);
    return x * x;
}
vec3 SpotLight(vec4 pos, vec4 dir, vec4 colour, vec4 cone, vec3 world, vec3 n, vec3 v) {
    vec3 L;
    float att = Falloff(pos, world, L);
    float t = clamp((dot(-L, dir.xyz) - cone.x) * cone.y, 0.0, 1.0);  // smoothstep from outer to inner
    return Reflect(n, v, L, colour.rgb * (att * t * t * (3.0 - 2.0 * t)));
}
vec3 PointLight(vec4 pos, vec4 colour, vec3 world, vec3 n) {
    vec3 L;
    float att = Falloff(pos, world, L);
    return colour.rgb * (att * max(dot(n, L), 0.0));
}
#define SPOT(pos, dir, colour, cone) sum += SpotLight(pos, dir, colour, cone, world, n, v);
#define POINT(pos, dir, colour, cone) sum += PointLight(pos, colour, world, n);
vec3 Shade(vec3 albedo, vec3 world, vec3 n) {
    vec3 v = normalize(uEye - world);
    if (dot(n, v) < 0.0) n = -n;
    vec3 sum = vLight;
    SHADE_LIGHTS
    return albedo * sum;
}
vec3 ApplyFog(vec3 c, vec3 world) {
#ifdef GLOBAL_FOG
    float d = length(uEye - world) * uFog.w;
    c = mix(uFog.rgb, c, ExpNegative(d * d));
#endif
    return VolumeFog(c, vFogDepth);
}
)";

// The same input gives the same value, from 0 up to but not including 1, so a pattern keyed on
// cell numbers holds still between frames.
const char* kHash = R"(
// Arithmetic hash: sin() per pixel is slow on a software rasteriser.
float Hash(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
)";

const char* kSurfaceUniforms = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
flat in vec4 vColor;
out vec4 fragColor;
uniform sampler2D _MainTex;
flat in vec3 vAdd;
uniform float _Pattern;
uniform float _PatternScale;
uniform float _PatternDepth;
// PATTERN 1 tiles, 2 boards; without it the surface is plain.
float Pattern() {
#ifdef PATTERN
    vec3 n = abs(vNormal);
    vec2 p = (n.y > n.x && n.y > n.z ? vWorld.xz : (n.x > n.z ? vWorld.zy : vWorld.xy)) / max(_PatternScale, 0.01);
#if PATTERN == 2
    // Boards: four to a cell across, their ends staggered row by row.
    p = vec2(p.x + Hash(vec2(floor(p.y * 4.0), 7.0)), p.y * 4.0);
#endif
    vec2 f = fract(p);
    float edge = min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y));
    float shade = 0.88 + 0.24 * Hash(floor(p));  // no two tiles quite alike
    return mix(1.0 - _PatternDepth, shade, smoothstep(0.015, 0.045, edge));
#else
    return 1.0;
#endif
}
vec4 Base() {
#ifdef TEXTURED
    vec4 c = texture(_MainTex, vUV) * vColor;
#else
    vec4 c = vColor;
#endif
    return vec4(c.rgb * Pattern(), c.a);
}
)";

// vAdd joins after Shade, so emission shows without any light, yet before the fog, so distance
// still hides it.
const char* kStandardMain = R"(
void main() {
    vec4 base = Base();
    vec3 c = Shade(base.rgb, vWorld, normalize(vNormal)) + vAdd;
    fragColor = vec4(ApplyFog(c, vWorld), base.a);
}
)";

const char* kUnlitMain = R"(
void main() {
    vec4 base = Base();
    vec3 c = base.rgb + vAdd;
    fragColor = vec4(ApplyFog(c, vWorld), base.a);
}
)";

// With UVs from 0 to 1, r is 0 in the middle of the quad and 1 at the middle of a side. The ring
// peaks at 0.7 and is down to about 0.37 at 0.82. The glow stops growing once _Scale reaches 2/3.
const char* kHalo = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in float vFogDepth;
flat in vec4 vColor;
out vec4 fragColor;
uniform float _Scale;
void main() {
    float r = length(vUV * 2.0 - 1.0);
    float x = (r - 0.7) / 0.12;
    float ring = ExpNegative(x * x);
    float glow = clamp(_Scale * 3.0, 0.0, 2.0);  // a calmer mind shines brighter
    fragColor = vec4(VolumeFog(vColor.rgb * ring * glow, vFogDepth), ring * vColor.a);
}
)";

const char* kOutline = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// No model matrix is applied, so aPos must already be in world space.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out float vFog;
void main() {
    vUV = aUV;
    vColor = aColor;
#ifdef VOLUME_FOG
    vFog = VolumeFogAmount(VolumeFogDepth(aPos));  // cards are small: per corner is enough
#else
    vFog = 0.0;
#endif
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// This stage is built without kVolumeFog and so declares uVolumeFog itself; adding that chunk
// would declare it twice.
const char* kParticle = R"(
in vec2 vUV;
in vec4 vColor;
in float vFog;
out vec4 fragColor;
uniform vec4 _TintColor;
uniform vec4 uVolumeFog;
uniform float uFogTowardsColour;  // 0 for added light, which fog dims instead of tinting
void main() {
    float soft = smoothstep(1.0, 0.2, length(vUV * 2.0 - 1.0));
    vec4 c = vColor * _TintColor;
    fragColor = vec4(mix(c.rgb, uVolumeFog.rgb * uFogTowardsColour, vFog), c.a * soft);
}
)";

// A triangle covering the screen, no vertex buffer needed.
const char* kScreenVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The view ray at the corners of each patch of sky: points on the far plane are linear across the
// screen, so the interpolated ray is exact and no pixel pays for a matrix.
const char* kSkyVertex = R"(
layout(location = 0) in vec2 aPos;  // clip space
uniform mat4 uInvViewProj;
uniform vec3 uEye;
out vec3 vRay;
void main() {
    vec2 p = aPos;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uEye;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray is normalised here because the interpolated one varies in length. The square root
// quickens the change near the horizon: at ray.y 0.25 the sky is already halfway to _SkyTop. Fog
// goes on last, so tint and exposure leave its colour alone.
const char* kSky = R"(
in vec3 vRay;
out vec4 fragColor;
uniform float _Exposure;
uniform vec4 _Tint;
uniform vec4 _SkyTop;
uniform vec4 _SkyHorizon;
uniform vec4 _Ground;
uniform vec4 uSkyFog;  // rgb fog colour, w how much of it lies in front of the sky
void main() {
    vec3 ray = normalize(vRay);
    vec3 c = ray.y >= 0.0 ? mix(_SkyHorizon.rgb, _SkyTop.rgb, sqrt(ray.y))
                          : mix(_SkyHorizon.rgb, _Ground.rgb, clamp(-ray.y * 4.0, 0.0, 1.0));
    fragColor = vec4(mix(c * _Tint.rgb * _Exposure, uSkyFog.rgb, uSkyFog.w), 1.0);
}
)";

// uTexel is one pixel's size in UV, so uv / uTexel is a pixel index, and it must stay inside the
// texture, as texelFetch does not clamp. LinearDepth takes near and far from uClip: for 1 and 100,
// depth 0 gives 1, depth 1 gives 100, and 0.5 gives only about 1.98.
const char* kScreenCommon = R"(
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uSource;
uniform sampler2D uDepth;
uniform vec2 uTexel;
uniform vec2 uClip;
uniform float uTime;
// Passes read their source texel for texel: no filtering needed, and fetches are cheaper.
vec3 Source(vec2 uv) { return texelFetch(uSource, ivec2(uv / uTexel), 0).rgb; }
float Depth(vec2 uv) { return texelFetch(uDepth, ivec2(uv / uTexel), 0).r; }
float LinearDepth(float d) {
    float z = d * 2.0 - 1.0;
    return 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - z * (uClip.y - uClip.x));
}
)";

// At intensity 1 and a depth equal to _FogDistance, about 63 percent of the picture is fog. The
// floor of 0.01 prevents a division by zero.
const char* kFogPass = R"(
uniform vec4 _FogColor;
uniform float _FogIntensity;
uniform float _FogDistance;
void main() {
    vec3 c = Source(vUV);
    float d = LinearDepth(Depth(vUV));
    float f = clamp(_FogIntensity * (1.0 - ExpNegative(d / max(_FogDistance, 0.01))), 0.0, 1.0);
    fragColor = vec4(mix(c, _FogColor.rgb, f), 1.0);
}
)";

const char* kDepthViewPass = R"(
uniform float _Range;
void main() {
    float g = 1.0 - clamp(LinearDepth(Depth(vUV)) / max(_Range, 0.01), 0.0, 1.0);
    fragColor = vec4(vec3(g), 1.0);
}
)";

// The #ifdef names have to match the defines from Features. Tearing moves the place that is read,
// by at most 3 percent of the width, so it comes before the fetch, and the clamp keeps that fetch
// inside the picture. Noise is added before _Luminosity scales the colour, so it dims along with
// it. Scan lines repeat every four pixels.
const char* kMonitorPass = R"(
uniform vec4 _Color;
uniform float _NoiseIntensity;
uniform float _Luminosity;
uniform float _UseBar;
uniform float _UseFlowLight;
uniform float _Top1;
uniform float _Down1;
uniform float _Top2;
uniform float _Down2;
uniform float _Scale;
void main() {
    // Each look is compiled in only while the material asks for it: a software rasteriser runs
    // both sides of every branch.
    vec2 uv = vUV;
#ifdef BANDS
    // Rows inside a noise band tear sideways.
    bool band = (uv.y <= _Top1 && uv.y >= _Down1 && _Top1 > _Down1) || (uv.y <= _Top2 && uv.y >= _Down2 && _Top2 > _Down2);
    if (band) uv.x += (Hash(vec2(floor(uv.y * 90.0), floor(uTime * 20.0))) - 0.5) * 0.06;
    vec3 c = Source(clamp(uv, vec2(0.0), vec2(1.0) - uTexel));
#else
    vec3 c = Source(uv);
#endif
#ifdef NOISE
    c += (Hash(uv * 731.0 + fract(uTime) * 97.0) - 0.5) * _NoiseIntensity;
#endif
    c *= _Color.rgb * _Luminosity;
#ifdef BARS
    c *= 0.8 + 0.4 * abs(fract(uv.y / uTexel.y * 0.25) - 0.5);  // scan lines
#endif
#ifdef FLOW
    c += vec3(0.12) * smoothstep(0.05, 0.0, abs(fract(uv.y - uTime * 0.25) - 0.5));
#endif
#ifdef SWEEP
    // The sweep between game types washes the swept part of the screen red.
    if (uv.y < _Scale) c = mix(c, vec3(dot(c, vec3(0.299, 0.587, 0.114))) * vec3(1.2, 0.35, 0.3), 0.6);
#endif
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// uTexel.y / uTexel.x is width over height, so r is measured in screen heights and the dark closes
// in as a circle: the middle of the top edge lies at 0.5. Darkening starts at 0.1 and is full at
// 0.8, where a _Luminosity of 0.75 halves the picture.
const char* kDarkLightPass = R"(
uniform float _LightValue;
uniform float _UseLight;
uniform float _Luminosity;
void main() {
    float r = length((vUV - 0.5) * vec2(uTexel.y / uTexel.x, 1.0));
    // _Luminosity is how far the dark has closed in (0 leaves the picture alone, 1.5 the most);
    // the lit circle of the flashlight follows _LightValue.
    float shade = 1.0 - clamp(_Luminosity, 0.0, 1.5) / 1.5 * smoothstep(0.1, 0.8, r);
    if (_UseLight > 0.5) shade += 0.6 * _LightValue * smoothstep(0.45, 0.0, r);
    fragColor = vec4(Source(vUV) * shade, 1.0);
}
)";

// _BlurSize spaces the 25 equal taps in texels, so 2 reaches four texels each way. Taps can land
// between texels, hence texture() and not Source().
const char* kBlurPass = R"(
uniform float _BlurSize;
void main() {
    if (_BlurSize <= 0.0) { fragColor = vec4(Source(vUV), 1.0); return; }
    vec3 sum = vec3(0.0);
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x) sum += texture(uSource, vUV + vec2(float(x), float(y)) * uTexel * _BlurSize).rgb;
    fragColor = vec4(sum / 25.0, 1.0);
}
)";

// Positions are pixels from the top left, with y turned over for clip space: on an 800 by 600
// uScreen, (0, 0) goes to (-1, 1) and (800, 600) to (1, -1).
const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Features never emits UNTEXTURED, so a caller that wants the plain panel adds that define to the
// features text itself.
const char* kOverlay = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
#ifdef UNTEXTURED
    fragColor = vColor;  // a plain panel: the white texel it would fetch changes nothing
#else
    fragColor = texture(uTexture, vUV) * vColor;
#endif
}
)";

// Reads by UV and not by pixel index, so source and target may differ in size.
const char* kCopy = R"(
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uSource;
void main() { fragColor = vec4(texture(uSource, vUV).rgb, 1.0); }
)";

int Components(const std::string& type) {
    return type == "float" ? 1 : type == "vec2" ? 2 : type == "vec3" ? 3 : 4;
}

// Components of the inputs the fragment stage already has (the vertex stage's outputs).
int InputsInUse(const std::string& vs) {
    // Finds one declaration to a line. The match stops at the semicolon and leaves the newline to
    // begin the next match, so adjacent lines work. The outputs of kMeshVertex add up to 3 + 3 + 2
    // + 3 + 1 + 4 + 3 = 19.
    static const std::regex out(R"((?:^|\n)\s*(?:flat\s+)?out\s+(float|vec2|vec3|vec4)\s+\w+;)");
    int n = 0;
    for (auto it = std::sregex_iterator(vs.begin(), vs.end(), out); it != std::sregex_iterator();
         ++it)
        n += Components((*it)[1]);
    return n;
}

// Moves the fragment stage's uniform reads into the vertex stage: each uniform the fragment stage
// uses becomes a flat input under the same name, written by the vertex stage. A software
// rasteriser loads a uniform separately for every pixel of a block, while a flat input costs it one
// copy per triangle; on other drivers the two are alike. Uniforms past `budget` components of
// inputs stay uniforms, so a context with few inputs still links.
void ForwardUniforms(std::string& vs, std::string& fs, int budget) {
    // Samplers and matrices are not among these types, so they stay uniforms.
    static const std::regex decl(R"((?:^|\n)uniform\s+(float|vec2|vec3|vec4)\s+(\w+);)");
    // May go below zero, and then nothing is forwarded. With a limit of 60, the mesh stage's 19
    // leave 41, room for ten vec4 values.
    budget -= InputsInUse(vs);
    // Collected first and applied later, because changing fs would invalidate the iterators of the
    // running search.
    std::vector<std::pair<std::string, std::string>> forwarded;
    for (auto it = std::sregex_iterator(fs.begin(), fs.end(), decl); it != std::sregex_iterator();
         ++it) {
        const std::string type = (*it)[1], name = (*it)[2];
        // The word boundaries keep uLightPos1 from being found inside uLightPos10.
        const std::regex use("\\b" + name + "\\b");
        // The declaration is itself one hit, so use takes a second. This searches plain text: a
        // mention in a define, a comment or an inactive #ifdef counts too.
        const bool used = std::distance(std::sregex_iterator(fs.begin(), fs.end(), use),
                                        std::sregex_iterator()) > 1;
        // Goes on past one that does not fit, as a smaller one may: with 2 left, a vec4 is passed
        // over and a later float taken. Lights stand first in the text and so get room first.
        if (!used || Components(type) > budget) continue;
        budget -= Components(type);
        forwarded.push_back({type, name});
    }
    if (forwarded.empty()) return;
    std::string outs, writes;
    for (const auto& [type, name] : forwarded) {
        // Rebuilt with single spaces, so the chunks must spell their declarations that way for
        // find to locate them.
        const std::string uniform = "uniform " + type + " " + name + ";";
        // The define leaves the shader body as written: _Exposure arrives as _Exposure_in, and
        // later mentions of _Exposure read that. The uniform keeps its name in the vertex stage,
        // so code setting it needs no change.
        fs.replace(fs.find(uniform), uniform.size(),
                   "flat in " + type + " " + name + "_in;\n#define " + name + " " + name + "_in");
        // The mesh stage already declares uEye, for one, and a second declaration would not
        // compile.
        if (vs.find(uniform) == std::string::npos) outs += uniform + "\n";
        outs += "flat out " + type + " " + name + "_in;\n";
        writes += "    " + name + "_in = " + name + ";\n";
    }
    const std::string main = "void main() {";
    const std::size_t at = vs.rfind(main);
    // The later position is filled first; inserting the declarations beforehand would shift the
    // place for the writes.
    vs.insert(at + main.size(), "\n" + writes);
    vs.insert(at, outs);
}

}  // namespace

// Unlit is included because it is built from the same surface chunks and material properties; only
// its main leaves out the shading.
bool GLShaderSources::Lit(const std::string& shader) {
    return shader == "Standard" || shader == "Transparent" || shader == "Unlit";
}

// Defines come out in a fixed order, so the same looks give the same text. A null material or view
// switches on nothing that depends on it.
std::string GLShaderSources::Features(const std::string& shader, const Material* m,
                                      const PropertyBlock* overrides, const ViewPacket* view) {
    std::string f;
    const bool volumeFog = view && view->volumeFogIntensity > 0;
    auto value = [&](const char* name) { return m ? m->Resolve(name, overrides).v[0] : 0.0f; };
    if (Lit(shader) && m) {
        if (m->Resolve("_MainTex", overrides).texture) f += Define("TEXTURED");
        // Rounded to the nearest kind: 0.4 gives none, 1.4 tiles, and anything from 1.5 up boards,
        // the highest kind kSurfaceUniforms has.
        const int pattern = static_cast<int>(std::lround(value("_Pattern")));
        if (pattern >= 1) f += Define("PATTERN", std::min(pattern, 2));
        if (view && view->fogDensity > 0) f += Define("GLOBAL_FOG");
    }
    if ((Lit(shader) || shader == "Halo" || shader == "Particle") && volumeFog)
        f += Define("VOLUME_FOG");
    if (shader == "Screen/Monitor" && m) {
        // The same test as in kMonitorPass: a band whose top equals its bottom is off.
        if ((value("_Top1") > value("_Down1")) || (value("_Top2") > value("_Down2")))
            f += Define("BANDS");
        if (value("_NoiseIntensity") != 0) f += Define("NOISE");
        if (value("_UseBar") > 0.5f) f += Define("BARS");
        if (value("_UseFlowLight") > 0.5f) f += Define("FLOW");
        if (value("_Scale") > 0) f += Define("SWEEP");
    }
    return f;
}

// Returns an empty string for a name it does not know. kVolumeFog is filled during static
// initialisation, so other files' static initialisers must not build shaders.
std::string GLShaderSources::Vertex(const std::string& shader, bool desktop,
                                    const std::string& features, LightMix lights) {
    // Surfaces take their texture placement, tint and glow from the material; halos and outlines do not.
    if (Lit(shader))
        return Header(desktop, features + Define("SURFACE"), lights) + kVolumeFog + kMeshVertex;
    if (shader == "Halo" || shader == "#Outline")
        return Header(desktop, features, lights) + kVolumeFog + kMeshVertex;
    if (shader == "Particle") return Header(desktop, features) + kVolumeFog + kParticleVertex;
    const char* body = nullptr;
    if (shader == "Skybox")
        body = kSkyVertex;
    else if (shader.rfind("Screen/", 0) == 0 || shader == "#Copy")
        body = kScreenVertex;
    else if (shader == "#Overlay")
        body = kOverlayVertex;
    return body ? Header(desktop, features, lights) + body : std::string();
}

// After forwarding, the vertex stage writes exactly the inputs its fragment stage was given, so
// use the two only as a pair from one call.
GLShaderSources::Stages GLShaderSources::Build(const std::string& shader, bool desktop,
                                               LightMix lights, const std::string& features,
                                               int fragmentInputs) {
    // The other shaders read no lights, so dropping the counts makes their text the same under any
    // lighting.
    if (!Lit(shader)) lights = kNoLights;
    Stages s{Vertex(shader, desktop, features, lights),
             Fragment(shader, desktop, lights, features)};
    // The overlay and the plain copy read nothing but their texture.
    if (!s.vertex.empty() && !s.fragment.empty() && shader != "#Overlay" && shader != "#Copy")
        ForwardUniforms(s.vertex, s.fragment, fragmentInputs);
    return s;
}

// The dots keep mixes apart: 1, 11, 0 gives 1.11.0 and 11, 1, 0 gives 11.1.0, where bare digits
// would both read 1110.
std::string GLShaderSources::LightMix::Key() const {
    return std::to_string(directional) + "." + std::to_string(spot) + "." + std::to_string(point);
}

std::string GLShaderSources::Fragment(const std::string& shader, bool desktop, LightMix lights,
                                      const std::string& features) {
    std::string h = Header(desktop, features, lights);
    if (shader == "Standard" || shader == "Transparent")
        return h + kVolumeFog + kLighting + kHash + kSurfaceUniforms + kStandardMain;
    if (shader == "Unlit")
        return h + kVolumeFog + kLighting + kHash + kSurfaceUniforms + kUnlitMain;
    if (shader == "Halo") return h + kVolumeFog + kHalo;
    if (shader == "#Outline") return h + kOutline;
    if (shader == "Particle") return h + kParticle;
    if (shader == "Skybox") return h + kSky;
    // kVolumeFog already contains kExpNegative; this pass takes the function alone, and joining
    // both would define it twice.
    if (shader == "Screen/Fog") return h + kHash + kExpNegative + kScreenCommon + kFogPass;
    if (shader == "Screen/Monitor") return h + kHash + kScreenCommon + kMonitorPass;
    if (shader == "Screen/DarkLight") return h + kHash + kScreenCommon + kDarkLightPass;
    if (shader == "Screen/Blur") return h + kHash + kScreenCommon + kBlurPass;
    if (shader == "Screen/DepthView") return h + kHash + kScreenCommon + kDepthViewPass;
    if (shader == "#Overlay") return h + kOverlay;
    if (shader == "#Copy") return h + kCopy;
    return {};
}

}  // namespace engine
