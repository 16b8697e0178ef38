#pragma once
// GLSL 3.30 sources of the GL renderer. Lit surfaces are shaded in linear
// light (colours and pictures are sRGB) and tone mapped; unlit, particle and
// interface colours are written as authored.
namespace platform::glsl {

// Mesh attributes: 0 position, 1 normal, 2 uv; per instance 3-6 model matrix
// columns, 7 colour. Single draws set 3-7 as constant attributes.
inline constexpr const char* kMeshVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform vec4 uColor;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // Inverse-transpose of rotation * scale without the inverse.
    mat3 r = mat3(m);
    vec3 s2 = vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2]));
    vNormal = r * (aNormal / max(s2, vec3(1e-12)));
    vUV = aUV * uTexST.xy + uTexST.zw;
    vColor = uColor * aColor;
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform int uLit;
uniform int uAlphaTest;
uniform float uCutoff;
uniform int uPremultiply;
uniform vec3 uCameraPos;
uniform vec3 uEmission;
uniform float uGloss;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uHasSun;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uShadows;
uniform float uShadowStrength;
uniform mat4 uShadowVP;
uniform float uShadowTexel;
uniform float uNormalBias;
uniform int uPointCount;
uniform vec3 uPointPos[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform float uExposure;
out vec4 fragColor;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 aces(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

float shadowAt(vec3 world, vec3 n) {
    vec4 p = uShadowVP * vec4(world + n * uNormalBias, 1.0);
    vec3 q = p.xyz / p.w * 0.5 + 0.5;
    if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(uShadowMap, vec3(q.xy + vec2(x, y) * uShadowTexel, q.z - 0.0008));
    return lit / 9.0;
}

void main() {
    vec4 tex = texture(uTex, vUV);
    vec4 base = vColor * tex;
    if (uAlphaTest == 1 && base.a < uCutoff) discard;
    if (uLit == 0) {
        vec3 c = base.rgb + uEmission;
        fragColor = vec4(uPremultiply == 1 ? c * base.a : c, base.a);
        return;
    }
    vec3 albedo = toLinear(base.rgb);
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    float ndv = max(dot(n, v), 0.0);
    float power = exp2(uGloss * 10.0 + 1.0);
    float specNorm = (power + 8.0) / 25.13;
    float fresnel = 0.04 + 0.96 * pow(1.0 - ndv, 5.0);

    vec3 sky = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 light = albedo * sky;
    light += sky * fresnel * uGloss * 0.35;  // soft sheen towards the edges
    if (uHasSun == 1) {
        vec3 l = -uSunDir;
        float ndl = max(dot(n, l), 0.0);
        float s = (uShadows == 1 && ndl > 0.0) ? shadowAt(vWorld, n) : 1.0;
        s = mix(1.0, s, uShadowStrength);
        vec3 h = normalize(l + v);
        float specular = pow(max(dot(n, h), 0.0), power) * specNorm * mix(0.04, 1.0, fresnel) * uGloss;
        light += uSunColor * s * (albedo * ndl + specular * ndl);
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i] - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float x = dist / uPointRange[i];
        float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
        float att = window * window / (1.0 + 25.0 * x * x);
        float ndl = max(dot(n, l), 0.0);
        vec3 h = normalize(l + v);
        float specular = pow(max(dot(n, h), 0.0), power) * specNorm * mix(0.04, 1.0, fresnel) * uGloss;
        light += uPointColor[i] * att * (albedo * ndl + specular * ndl);
    }
    light += uEmission;
    vec3 c = pow(aces(light * uExposure), vec3(1.0 / 2.2));
    fragColor = vec4(uPremultiply == 1 ? c * base.a : c, base.a);
}
)";

inline constexpr const char* kShadowVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0)); }
)";

inline constexpr const char* kShadowFS = R"(#version 330 core
void main() {}
)";

// Per-frame geometry: world position, uv, colour (normalised bytes).
inline constexpr const char* kDynamicVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uColor;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor * uColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kDynamicFS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaTest;
uniform float uCutoff;
uniform int uPremultiply;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTex, vUV);
    if (uAlphaTest == 1 && c.a < uCutoff) discard;
    fragColor = uPremultiply == 1 ? vec4(c.rgb * c.a, c.a) : c;
}
)";

// Full-window background: vertical gradient with a faint vignette, dithered
// so the blend shows no bands.
inline constexpr const char* kBackgroundVS = R"(#version 330 core
out vec2 vPos;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vPos = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFS = R"(#version 330 core
in vec2 vPos;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, vPos.y);
    vec3 c = mix(uBottom, uTop, t);
    vec2 d = vPos - 0.5;
    c *= 1.0 - 0.35 * dot(d, d);
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    fragColor = vec4(c + (noise - 0.5) / 255.0, 1.0);
}
)";

// Interface overlay in window pixels.
inline constexpr const char* kUiVS = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUV); }
)";

}  // namespace platform::glsl
