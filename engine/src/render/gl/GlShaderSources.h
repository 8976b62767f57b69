/*
 * Holds the GLSL text that is joined into whole shaders at run time. The version line comes first,
 * then any defines, then the colour functions for the stages that call them, then the stage
 * itself. Names and locations are a contract with the C++ side: the vertex inputs must match the
 * buffer layouts, and the uniforms are looked up by name, as GlShadowPass does with
 * uLightViewProj.
 */
#pragma once

// GLSL 3.30 sources of the renderer's programs. The surface program is built four times with defines
// in front: SHADOWS with SHADOW_LOOKUPS 1 (hard) or 2/4 (soft) (lit, reads the shadow map), none
// (lit), UNLIT.
//
// Colour pipeline: authored colours (materials, lights, vertex colours, ambient) are sRGB values; the
// surface shader turns them linear, lights in linear space and encodes the result back to sRGB on
// output, so the framebuffer holds display values. Textures are stored as sRGB and sample as linear.
// UI and particles blend in display space, the way their art was authored: their texels are read
// as stored (through samplers that skip the sRGB decode, or re-encoded in the shader where the driver
// has no such samplers) and multiplied by the vertex colour as is.

namespace eng::glsl {

// GLSL wants the version line ahead of all other code. The line break at its end lets a define
// follow directly.
inline constexpr const char* kHeader = "#version 330 core\n";

// In both functions step() chooses per channel between the straight segment near black and the
// curve, so 0.5 in sRGB becomes about 0.214 linear. LinearToSrgb clamps first because sqrt() of a
// negative number is undefined. The four fitted factors add up to 1, so white stays white;
// changing one alone would shift it.
inline constexpr const char* kColorSpace = R"(
vec3 SrgbToLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}
// Runs for every pixel, so the power segment is a fit of square roots instead of pow(): within a
// quarter of an 8-bit step of the exact encoding over the whole range, at a fraction of the cost of
// three pow() calls in a software rasteriser.
vec3 LinearToSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    vec3 curve = 0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c;
    return clamp(mix(c * 12.92, curve, step(0.0031308, c)), 0.0, 1.0);
}
)";

// A matrix input takes one location per column: iModel fills 4 to 7 and iNormalMatrix 8 to 10,
// which is why iBaseColor sits at 11. The shadow offset is scaled by 0.5 where the surface faces
// the light and by 1.5 where it grazes or turns away. There is no divide by w because the light's
// projection is orthographic. SHADOWS must be defined for both stages alike, as the fragment stage
// reads vShadowCoord.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance: one object of an instanced draw.
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iBaseColor;  // linear material colour times tint, with alpha
uniform mat4 uViewProj;
uniform float uVertexColors; // 1 when the material takes the mesh's vertex colours
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;             // linear base colour times tint (and vertex colour), with alpha
#ifdef SHADOWS
uniform mat4 uLightViewProj;
uniform vec3 uShadow;        // texel size in uv, normal offset in world units, strength
uniform vec3 uToLight;       // unit vector towards the directional light
out vec3 vShadowCoord;       // shadow-map uv and depth
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = iNormalMatrix * aNormal;
    vUv = aUv;
    // Converted per vertex rather than per pixel: the colours of a mesh vary slowly across it.
    vColor = iBaseColor * mix(vec4(1.0), vec4(SrgbToLinear(aColor.rgb), aColor.a), uVertexColors);
    gl_Position = uViewProj * world;
#ifdef SHADOWS
    // Light space is an affine map of world space, so the lookup point is found per vertex and
    // interpolated. It is pushed out along the normal (more where the light grazes), which keeps
    // surfaces from shadowing themselves without the peter-panning a large depth bias gives.
    vec3 n = normalize(vNormal);
    vec3 p = world.xyz + n * uShadow.y * (1.5 - max(dot(n, uToLight), 0.0));
    vShadowCoord = (uLightViewProj * vec4(p, 1.0)).xyz * 0.5 + 0.5;
#endif
}
)";

// Surfaces turned from the light skip the shadow lookup, since ndotl already removes their direct
// light. Strength fades the shadow: 0.6 leaves 0.4 of the light in full shade. Smoothness 0 to 1
// raises the highlight power from 2 to 1024, and metal swaps its diffuse part for a reflection
// tinted by albedo. Shoulder maps 1.0 to 0.9 and only approaches 1 beyond that. Fog comes last,
// for unlit surfaces too; where distance times density is 1, about 37% of the surface colour
// remains.
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;

uniform vec3 uEmission;      // linear
uniform float uSmoothness;
uniform float uMetallic;
uniform float uTextured;     // 1 when the material has a texture (sampling white costs a lookup)
uniform sampler2D uAlbedo;

uniform vec3 uCameraPos;
uniform vec3 uToLight;       // unit vector towards the directional light
uniform vec3 uLightColor;    // linear colour times intensity; black without a light
uniform vec3 uSkyAmbient;    // linear ambient from above
uniform vec3 uGroundAmbient; // linear ambient from below
uniform vec4 uFog;           // linear colour, exponential-squared density (0: none)

#ifdef SHADOWS
uniform sampler2DShadow uShadowMap;
uniform vec3 uShadow;        // texel size in uv, normal offset in world units, strength
in vec3 vShadowCoord;

float ShadowLight() {
    vec3 c = vShadowCoord;
    if (c.z >= 1.0) return 1.0;
#if SHADOW_LOOKUPS == 1
    // One bilinear comparison (a 2x2 filter): a hard edge a texel wide.
    float lit = texture(uShadowMap, c);
#else
    // Bilinear comparisons (each already a 2x2 filter) at the corners of a square 1.5 texels wide:
    // a soft penumbra about four texels across.
    vec2 o = vec2(uShadow.x * 0.75);
#if SHADOW_LOOKUPS == 2
    // Half the corners: each pixel one diagonal, its four neighbours the other, so side by side
    // they see the whole square.
    if (mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0) > 0.5) o.y = -o.y;
    float lit = 0.5 * (texture(uShadowMap, vec3(c.xy - o, c.z)) + texture(uShadowMap, vec3(c.xy + o, c.z)));
#else
    float lit = 0.25 * (texture(uShadowMap, vec3(c.xy + vec2(-o.x, -o.y), c.z))
                      + texture(uShadowMap, vec3(c.xy + vec2( o.x, -o.y), c.z))
                      + texture(uShadowMap, vec3(c.xy + vec2(-o.x,  o.y), c.z))
                      + texture(uShadowMap, vec3(c.xy + vec2( o.x,  o.y), c.z)));
#endif
#endif
    return mix(1.0, lit, uShadow.z);
}
#endif

// Identity up to 0.8, then a gentle roll-off towards white, so a warm key light on a light surface
// keeps its shading instead of flattening into clipped patches.
vec3 Shoulder(vec3 c) {
    vec3 over = max(c - 0.8, 0.0) / 0.2;
    return min(c, 0.8) + 0.2 * over / (1.0 + over);
}

void main() {
    vec4 albedo = vColor;
    if (uTextured > 0.5) albedo *= texture(uAlbedo, vUv);
#ifdef UNLIT
    vec3 color = albedo.rgb + uEmission;
#else
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 l = uToLight;
    float ndotl = max(dot(n, l), 0.0);
    float light = 1.0;
#ifdef SHADOWS
    if (ndotl > 0.0) light = ShadowLight();
#endif
    vec3 diffuse = albedo.rgb * (1.0 - uMetallic);
    vec3 f0 = mix(vec3(0.04), albedo.rgb, uMetallic);
    // Normalised Blinn-Phong: smooth surfaces get a small bright highlight, rough ones a broad faint sheen.
    vec3 h = normalize(l + v);
    float power = exp2(1.0 + 9.0 * uSmoothness);
    float edge = 1.0 - max(dot(v, h), 0.0), edge2 = edge * edge;
    vec3 fresnel = f0 + (1.0 - f0) * (edge2 * edge2 * edge);
    vec3 specular = fresnel * ((power + 8.0) / 8.0) * pow(max(dot(n, h), 0.0), power);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 color = diffuse * ambient + (diffuse + specular) * uLightColor * (ndotl * light) + uEmission;
    color = Shoulder(color);
#endif
    if (uFog.w > 0.0) {
        float d = length(uCameraPos - vWorld) * uFog.w;
        color = mix(uFog.rgb, color, exp(-d * d));
    }
    fragColor = vec4(LinearToSrgb(color), albedo.a);
}
)";

// Uses the same locations for position and model matrix as the surface shader. The normal offset
// is applied only at lookup, so the map holds true caster depth, and a lookup must use the very
// matrix its map was drawn with.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (iModel * vec4(aPosition, 1.0)); }
)";

// Depth is written without any help from the shader, and the shadow framebuffer has no colour
// buffer to fill.
inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// UI (positions in screen pixels, uMatrix maps them to clip space) and particles (world positions,
// uMatrix is the camera's view-projection) share one program.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uMatrix;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The lengths are squared, so half the logarithm gives the level: 8 texels per pixel across and 1
// down picks level 0, where the usual choice would be near 3. The 1e-8 floor avoids log2(0) when
// the coordinates do not change. Alpha is stored linear, so only rgb is encoded again.
inline constexpr const char* kSpriteFragment = R"(
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    // The level of detail follows the screen axis along which the texels are spread finest. A
    // nine-slice strip squeezed along one axis (a round button's middle, a few pixels wide for forty
    // texels) then samples the level of its corners, not a blurred one that shows as a seam; a
    // graphic scaled alike both ways gets the level it always had.
    vec2 size = vec2(textureSize(uTexture, 0));
    vec2 dx = dFdx(vUv) * size, dy = dFdy(vUv) * size;
    float finest = min(dot(dx, dx), dot(dy, dy));
    vec4 t = textureLod(uTexture, vUv, 0.5 * log2(max(finest, 1e-8)));
#ifndef RAW_TEXELS
    // Without samplers that skip the sRGB decode, the texel comes back linear and is encoded again.
    t.rgb = LinearToSrgb(t.rgb);
#endif
    fragColor = t * vColor;
}
)";

}  // namespace eng::glsl
