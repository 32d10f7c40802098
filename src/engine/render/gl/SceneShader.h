/*
 * Holds the GLSL of both stages as text without a version line, which `ProgramFamily` puts in
 * front together with the macros as 0 or 1. The vertex stage works out position, light, glow and
 * most fog; the fragment stage adds the texture, the fog of textured opaque surfaces and the
 * dissolving edge. Each `out` of the first stands under the same `#if` as its `in` in the second,
 * and the two must change together for every variant to link.
 */
#pragma once

// The one shader of everything that cameras see. Light is worked out for each vertex, so that a pixel costs at most
// one texture sample even where the processor does the drawing. Positions are relative to the camera.

namespace vorlane::gl {

// A matrix is three rows of four, so bone 2 starts at vector 6, and a vector is multiplied from
// the left. A weight byte of 51 blends 0.8 of the first bone with 0.2 of the second. The outline
// offset is multiplied by w to cancel the perspective division, which keeps the line equally wide
// at any distance. Fog thins a blended surface's alpha but tints an opaque one. The dissolve noise
// follows `aPosition`, before any bone or model matrix, so the pattern stays fixed to a moving
// mesh. `uLocalLights` must hold three vectors for each of `kMaxLocalLights`.
inline constexpr char kSceneVertexShader[] = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
in vec4 aSkin;  // first bone, second bone, the second's weight, glow

#if SKINNED
uniform vec4 uMatrices[192];
#else
uniform vec4 uMatrices[3];
#endif
uniform mat4 uViewProjection;
uniform vec3 uForward;
uniform vec2 uFogRamp;  // the fog is distance * x + y
uniform vec3 uFogColor;
uniform vec3 uAmbient[2];  // shade, bright
uniform vec3 uMainLight[2];  // direction to it, colour
uniform vec4 uLocalLights[9];  // each: position and 1 / range squared; colour and cone offset; scaled cone axis
uniform int uLocalLightCount;
uniform float uCoverage;  // 1 when alpha means coverage, 0 when it marks what glows

uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec2 uFlashAndRim;
uniform vec2 uOutline;
uniform vec3 uDissolve;  // value, edge width, scale

out vec4 vColor;
#if TEXTURED
out vec2 vUv;
#endif
#if TEXTURED && !BLENDED && !UNFOGGED
out float vFog;
#endif
#if DISSOLVES
out vec3 vNoise;
#endif

mat3x4 MatrixOf(float bone) {
    int first = int(bone) * 3;
    return mat3x4(uMatrices[first], uMatrices[first + 1], uMatrices[first + 2]);
}

vec3 LightAt(vec3 position, vec3 normal) {
    float facing = dot(normal, uMainLight[0]);
    vec3 light = mix(uAmbient[0], uAmbient[1], smoothstep(-0.45, 0.85, facing));
    light += uMainLight[1] * smoothstep(0.0, 0.75, facing);
    for (int i = 0; i < uLocalLightCount; ++i) {
        vec4 place = uLocalLights[i * 3];
        vec4 color = uLocalLights[i * 3 + 1];
        vec3 toLight = place.xyz - position;
        float squared = max(dot(toLight, toLight), 0.01);
        toLight *= inversesqrt(squared);
        float cone = clamp(color.w - dot(toLight, uLocalLights[i * 3 + 2].xyz), 0.0, 1.0);
        float reach = max(1.0 - squared * place.w, 0.0);
        light += min(color.rgb / squared, 0.5) * (cone * reach * max(dot(normal, toLight) * 0.7 + 0.3, 0.0));
    }
    return light;
}

void main() {
#if SHAPES
    vec3 position = aPosition;
    vec3 normal = vec3(0.0, 1.0, 0.0);
    float glow = 0.0;
#else
#if BLENDS_BONES
    float weight = aSkin.z / 255.0;
    mat3x4 model = MatrixOf(aSkin.x) * (1.0 - weight) + MatrixOf(aSkin.y) * weight;
#elif SKINNED
    mat3x4 model = MatrixOf(aSkin.x);
#else
    mat3x4 model = MatrixOf(0.0);
#endif
    vec3 position = vec4(aPosition, 1.0) * model;
    vec3 normal = vec4(aNormal, 0.0) * model;
    normal *= inversesqrt(max(dot(normal, normal), 1e-12));
    float glow = aSkin.w / 255.0;
#endif
#if OUTLINE
    // Set back a little, so that it traces the whole figure and not each of its parts (RenderQueue::kOutlineSetBack).
    position += normalize(position) * 0.35;
#endif
    gl_Position = uViewProjection * vec4(position, 1.0);

#if OUTLINE
    vec2 outwards = (uViewProjection * vec4(normal, 0.0)).xy / uOutline;
    gl_Position.xy += outwards * inversesqrt(max(dot(outwards, outwards), 1e-6)) * uOutline * gl_Position.w;
    vec4 color = uColor;
    glow = 0.0;
#else
    vec4 color = aColor * uColor;
#endif
#if LIT
    float edge = 1.0 - clamp(-dot(normal, normalize(position)), 0.0, 1.0);
    color.rgb = color.rgb * mix(LightAt(position, normal), vec3(1.05), glow) + edge * edge * edge * uFlashAndRim.y;
#endif
    color.rgb = mix(color.rgb + uEmission, vec3(1.0), uFlashAndRim.x);

    float fog = dot(position, uForward) * uFogRamp.x + uFogRamp.y;
#if BLENDED
    color.a *= 1.0 - clamp(fog, 0.0, 1.0);
#else
    color.a = max(glow, uCoverage);
#if TEXTURED && !UNFOGGED
    vFog = fog;  // Textured ground comes in triangles too large to be clamped at their corners.
#elif !TEXTURED
    color.rgb = mix(color.rgb, uFogColor, clamp(fog, 0.0, 1.0));
#endif
#endif
    vColor = color;
#if TEXTURED
    vUv = aUv;
#endif
#if DISSOLVES
    vNoise = aPosition * uDissolve.z;
#endif
}
)";

// The dissolve pattern lies between 0.005 and 0.995: three waves of at most 0.5 each, scaled by
// 0.66. So value 0 removes nothing and value 1 everything. At value 0.3 and edge width 0.1, a
// pattern of 0.25 is discarded, 0.35 takes the edge colour and 0.45 stays. The edge is no wider
// than the value, which keeps it away at 0. Blended colour is multiplied by alpha before
// `uCovering` scales that alpha: at 0 the surface adds its light without dimming what lies behind.
inline constexpr char kSceneFragmentShader[] = R"(
uniform sampler2D uTexture0;
uniform vec3 uFogColor;
uniform float uCovering;
uniform vec3 uDissolve;
uniform vec3 uEdgeColor;

in vec4 vColor;
#if TEXTURED
in vec2 vUv;
#endif
#if TEXTURED && !BLENDED && !UNFOGGED
in float vFog;
#endif
#if DISSOLVES
in vec3 vNoise;
#endif
out vec4 fragment;

void main() {
    vec4 color = vColor;
#if TEXTURED && BLENDED
    color *= texture(uTexture0, vUv);
#elif TEXTURED && UNFOGGED
    color.rgb *= texture(uTexture0, vUv).rgb;
#elif TEXTURED
    color.rgb = mix(color.rgb * texture(uTexture0, vUv).rgb, uFogColor, clamp(vFog, 0.0, 1.0));
#endif
#if DISSOLVES
    vec3 wave = abs(fract(vNoise + abs(fract(vNoise.yzx * 0.61) - 0.5) * 1.7) - 0.5);
    float left = (wave.x + wave.y + wave.z) * 0.66 + 0.005 - uDissolve.x;
    if (left < 0.0) discard;
    if (left < min(uDissolve.y, uDissolve.x)) color = vec4(uEdgeColor, 1.0);
#endif
#if BLENDED
    color = vec4(color.rgb * color.a, color.a * uCovering);
#endif
    fragment = color;
}
)";

}  // namespace vorlane::gl
