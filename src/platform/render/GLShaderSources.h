/*
 * Holds the shader text for the steps of a frame as string constants, a vertex and a fragment
 * stage for each step. The outputs of a vertex stage must match the inputs of its fragment stage
 * in name and type, or the program won't link. The shadow pair fills the depth that the mesh
 * fragment stage compares against, so shadows have to be drawn first. Background and glow read no
 * attributes: gl_VertexID 0, 1 and 2 give the clip corners (-1,-1), (3,-1) and (-1,3), one
 * triangle that covers the whole target. Glow then works on the drawn picture, each mode feeding
 * the next.
 */
#pragma once
// GLSL 3.30 sources of the GL renderer. Lit surfaces are shaded in linear
// light (colours and pictures are sRGB) and tone mapped; unlit, particle and
// interface colours are written as authored.
namespace platform::glsl {

// Mesh attributes: 0 position, 1 normal, 2 uv; per instance 3-6 model matrix
// columns, 7 colour, 8 the grid neighbour mask. Single draws set 3-8 as
// constant attributes. uHideInner (opaque materials) leaves out the side
// faces a grid cube shares with the cubes beside it.
inline constexpr const char* kMeshVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in float aNeighbours;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform vec4 uColor;
uniform int uHideInner;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out float vAo;
// Voxel ambient occlusion of a grid cube's vertex: on a side the cut laid
// open (normal along x or y), the corner next to a cube standing beyond that
// side is darkened; bits are (dy + 1) * 3 + (dx + 1) of the grid's cells.
float cubeAo(vec3 p, vec3 n, uint mask) {
    if (mask == 0u) return 1.0;
    vec3 a = abs(n);
    if (a.z >= a.x && a.z >= a.y) return 1.0;  // one layer: nothing in front
    int dx, dy;
    if (a.x >= a.y) { dx = n.x > 0.0 ? 1 : -1; dy = p.y > 0.0 ? 1 : -1; }
    else { dy = n.y > 0.0 ? 1 : -1; dx = p.x > 0.0 ? 1 : -1; }
    uint corner = (mask >> uint((dy + 1) * 3 + (dx + 1))) & 1u;
    return 1.0 - 0.6 * float(corner);
}
// A side face (normal along x or y) with a cube beyond it lies inside the
// wall: nothing can see it, whatever the view.
bool innerSide(vec3 n, uint mask) {
    vec3 a = abs(n);
    if (mask == 0u || (a.z >= a.x && a.z >= a.y)) return false;
    uint bit = a.x >= a.y ? (n.x > 0.0 ? 5u : 3u) : (n.y > 0.0 ? 7u : 1u);
    return ((mask >> bit) & 1u) != 0u;
}
void main() {
    uint mask = uint(aNeighbours + 0.5);
    if (uHideInner == 1 && innerSide(aNormal, mask)) {
        // Beyond the far plane, with its whole face: the triangles are
        // dropped before any pixel of them is worked on.
        vWorld = vec3(0.0);
        vNormal = aNormal;
        vUV = vec2(0.0);
        vColor = vec4(0.0);
        vAo = 1.0;
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
        return;
    }
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // Inverse-transpose of rotation * scale without the inverse.
    mat3 r = mat3(m);
    vec3 s2 = vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2]));
    vNormal = r * (aNormal / max(s2, vec3(1e-12)));
    vUV = aUV * uTexST.xy + uTexST.zw;
    vColor = uColor * aColor;
    vAo = cubeAo(aPos, aNormal, mask);
    gl_Position = uViewProj * w;
}
)";

// Alpha test comes first, so cut pixels leave no depth, lit or not. The counts must stay within
// the 8 array slots, and point ranges above zero since distance is divided by them. At half range
// a point light keeps 0.9375 squared / 7.25, about 0.12, and at full range nothing. Gloss 0 to 1
// raises the highlight exponent from 2 to 2048. A fully darkened corner has vAo 0.4, which cuts
// ambient to 0.4 but direct light just to 0.7. Points outside the shadow map count as lit.
// Patterns follow world position, so they slide over a mesh that moves.
inline constexpr const char* kMeshFS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in float vAo;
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
uniform int uPattern;
uniform int uDetail;
uniform float uMetal;
uniform int uOccluderCount;
uniform vec3 uOccluderCentre[8];
uniform vec3 uOccluderHalf[8];
out vec4 fragColor;

// Soft contact darkening from the boxes of props and loot: near a box, a
// surface that faces it loses ambient light. A box's own faces look away
// from its centre and are left alone.
float contactAo(vec3 p, vec3 n) {
    float ao = 1.0;
    for (int i = 0; i < uOccluderCount; ++i) {
        vec3 c = uOccluderCentre[i], h = uOccluderHalf[i];
        vec3 q = max(abs(p - c) - h, vec3(0.0));
        float reach = 0.6 * min(min(h.x, h.y), h.z) + 0.45 * max(max(h.x, h.y), h.z);
        float near = smoothstep(0.0, 1.0, 1.0 - length(q) / max(reach, 1e-3));
        float facing = clamp(dot(n, normalize(c - p)) * 2.0, 0.0, 1.0);
        ao *= 1.0 - 0.8 * near * facing;
    }
    return ao;
}

// ---- surface detail: patterns made here, in world space, so a wall of
// cubes reads as one surface and no picture files are needed ----
float hash21(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float vnoise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash21(i), hash21(i + vec2(1, 0)), u.x),
               mix(hash21(i + vec2(0, 1)), hash21(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) {
    float a = 0.5, s = 0.0;
    for (int i = 0; i < 4; ++i) { s += a * vnoise(p); p = p * 2.03 + 17.0; a *= 0.5; }
    return s;
}
// The face's own two axes: the plane across the largest normal axis.
vec2 planeUV(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.z >= a.x && a.z >= a.y) return p.xy;
    if (a.x >= a.y) return p.zy;
    return p.xz;
}
// Albedo scale (x), gloss scale (y), height (z) and glow (w) of a pattern.
vec4 pattern(int kind, vec2 q) {
    if (kind == 1) {  // brushed metal: fine streaks along x
        float s = vnoise(vec2(q.x * 3.0, q.y * 220.0)) * 0.6 + vnoise(vec2(q.x * 1.0, q.y * 60.0)) * 0.4;
        return vec4(0.94 + 0.1 * s, 0.85 + 0.25 * s, s * 0.12, 0.0);
    }
    if (kind == 2) {  // painted metal: mottled coat, bright scratches to bare metal
        float m = fbm(q * 3.0);
        float sc = smoothstep(0.985, 1.0, vnoise(vec2(q.x * 40.0 + q.y * 9.0, q.y * 1.5)));
        sc = max(sc, smoothstep(0.988, 1.0, vnoise(vec2(q.y * 38.0 - q.x * 7.0, q.x * 1.3))));
        return vec4(0.9 + 0.18 * m + sc * 1.2, 0.75 + 0.3 * m + sc, m * 0.2 - sc * 0.3, 0.0);
    }
    if (kind == 3) {  // wood: planks with grain and rings
        float plank = floor(q.x * 3.2);
        float off = hash21(vec2(plank, 3.1)) * 10.0;
        float g = fbm(vec2(q.x * 14.0, q.y * 1.6 + off));
        float rings = fract((q.y * 1.3 + g * 2.4 + off) * 5.0);
        float grain = smoothstep(0.0, 0.35, rings) * smoothstep(1.0, 0.6, rings);
        float seam = 1.0 - smoothstep(0.0, 0.03, fract(q.x * 3.2)) +
                     smoothstep(0.97, 1.0, fract(q.x * 3.2));
        float tone = 0.8 + 0.25 * hash21(vec2(plank, 7.7));
        return vec4(tone * (0.72 + 0.38 * grain) * (1.0 - 0.5 * seam), 0.7 + 0.4 * grain,
                    grain * 0.15 - seam * 0.4, 0.0);
    }
    if (kind == 4) {  // concrete: cloudy with pores
        float m = fbm(q * 2.5);
        float pores = smoothstep(0.86, 0.95, vnoise(q * 30.0));
        return vec4(0.82 + 0.3 * m - pores * 0.1, 0.8 + 0.2 * m, m * 0.35, 0.0);
    }
    if (kind == 5) {  // glass: faint streaks of dirt
        float st = fbm(vec2(q.x * 2.0, q.y * 9.0));
        return vec4(1.0, 0.7 + 0.5 * st, 0.0, 0.0);
    }
    if (kind == 6) {  // cash: engraved lines and a lighter oval across the note
        float lines = 0.5 + 0.5 * sin(q.y * 260.0 + sin(q.x * 30.0) * 2.0);
        float guilloche = 0.5 + 0.5 * sin(length(fract(q * 6.0) - 0.5) * 60.0);
        float paper = fbm(q * 40.0);
        return vec4(0.78 + 0.1 * lines * guilloche + 0.1 * paper, 0.6, lines * 0.03, 0.0);
    }
    if (kind == 7) {  // gold: polished, with a soft ripple of the cast
        float r = fbm(q * 5.0);
        return vec4(0.9 + 0.2 * r, 0.9 + 0.15 * r, r * 0.12, 0.0);
    }
    if (kind == 8) {  // brick: courses of bricks in mortar
        vec2 b = q * vec2(4.0, 8.0);
        b.x += floor(b.y) * 0.5;
        vec2 f = fract(b);
        float mortar = 1.0 - smoothstep(0.0, 0.07, min(min(f.x, 1.0 - f.x) * 0.5, min(f.y, 1.0 - f.y)));
        float tone = 0.8 + 0.3 * hash21(floor(b)) + 0.15 * fbm(q * 12.0);
        return vec4(mix(tone, 1.45, mortar), mix(1.0, 0.5, mortar), -mortar * 0.6 + 0.1 * fbm(q * 20.0), 0.0);
    }
    if (kind == 9) {  // plaster: fine trowel marks
        float m = fbm(q * 4.0);
        return vec4(0.9 + 0.14 * m + 0.05 * vnoise(q * 30.0), 1.0, m * 0.2, 0.0);
    }
    if (kind == 10) {  // scorched metal, still glowing from the tool
        float m = fbm(q * 9.0);
        float crack = smoothstep(0.55, 0.8, fbm(q * 18.0 + 3.0));
        return vec4(0.7 + 0.6 * m, 0.5, m * 0.3, 0.45 + 0.9 * crack);
    }
    if (kind == 11) {  // floor tiles: 60 cm squares in dark grout, each its own tone
        vec2 b = q / 0.6;
        vec2 f = fract(b);
        float grout = 1.0 - smoothstep(0.0, 0.012, min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y)));
        float tone = 0.86 + 0.2 * hash21(floor(b) + 0.37) + 0.12 * fbm(q * 3.0);
        float wear = fbm(q * 11.0);
        return vec4(mix(tone * (0.95 + 0.1 * wear), 0.45, grout), mix(1.0 + 0.4 * wear, 0.3, grout),
                    -grout * 0.5 + wear * 0.05, 0.0);
    }
    return vec4(1.0, 1.0, 0.0, 0.0);
}
// The normal tilted by a height field, from screen-space derivatives.
vec3 bump(vec3 n, float h, float strength) {
    vec3 dpdx = dFdx(vWorld), dpdy = dFdy(vWorld);
    float dhdx = dFdx(h), dhdy = dFdy(h);
    vec3 r1 = cross(dpdy, n), r2 = cross(n, dpdx);
    float det = dot(dpdx, r1);
    vec3 grad = sign(det) * (dhdx * r1 + dhdy * r2);
    return normalize(abs(det) * n - grad * strength);
}

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 aces(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

float shadowAt(vec3 world, vec3 n) {
    vec4 p = uShadowVP * vec4(world + n * uNormalBias, 1.0);
    vec3 q = p.xyz / p.w * 0.5 + 0.5;
    if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
    // The lighter quality takes one (hardware-filtered) tap instead of nine.
    if (uDetail == 0) return texture(uShadowMap, vec3(q.xy, q.z - 0.0008));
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
    float gloss = uGloss;
    vec3 glow = vec3(0.0);
    if (uPattern > 0 && uDetail > 0) {
        vec4 d = pattern(uPattern, planeUV(vWorld, n));
        albedo *= d.x;
        gloss = clamp(gloss * d.y, 0.0, 1.0);
        n = bump(n, d.z * 0.008, 1.0);
        glow = vec3(1.0, 0.32, 0.06) * d.w;
    } else if (uPattern == 10) {
        glow = vec3(1.0, 0.32, 0.06) * 0.3;  // the lighter look keeps the heat
    }
    vec3 v = normalize(uCameraPos - vWorld);
    float ndv = max(dot(n, v), 0.0);
    float power = exp2(gloss * 10.0 + 1.0);
    float specNorm = (power + 8.0) / 25.13;
    float fresnel = 0.04 + 0.96 * pow(1.0 - ndv, 5.0);

    float contact = uOccluderCount > 0 ? contactAo(vWorld, n) : 1.0;
    float ao = vAo * contact;
    vec3 sky = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * ao;
    // Direct light keeps part of the darkening, so a lit corner and the
    // ground round a prop still read.
    float directAo = mix(1.0, vAo, 0.5) * mix(1.0, contact, 0.7);
    vec3 light = albedo * sky;
    // Metals reflect in their own colour and show little diffuse light.
    vec3 specTint = mix(vec3(1.0), albedo * 1.6 + 0.1, uMetal);
    light *= 1.0 - 0.35 * uMetal;
    light += sky * fresnel * gloss * 0.35 * specTint;  // soft sheen towards the edges
    if (uHasSun == 1) {
        vec3 l = -uSunDir;
        float ndl = max(dot(n, l), 0.0);
        float s = (uShadows == 1 && ndl > 0.0) ? shadowAt(vWorld, n) : 1.0;
        s = mix(1.0, s, uShadowStrength);
        vec3 h = normalize(l + v);
        float specular = pow(max(dot(n, h), 0.0), power) * specNorm * mix(0.04, 1.0, fresnel) * gloss;
        light += uSunColor * s * directAo * (albedo * ndl * (1.0 - 0.35 * uMetal) + specular * ndl * specTint);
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
        float specular = pow(max(dot(n, h), 0.0), power) * specNorm * mix(0.04, 1.0, fresnel) * gloss;
        light += uPointColor[i] * att * (albedo * ndl * (1.0 - 0.35 * uMetal) + specular * ndl * specTint);
    }
    light += uEmission + glow;
    vec3 c = pow(aces(light * uExposure), vec3(1.0 / 2.2));
    fragColor = vec4(uPremultiply == 1 ? c * base.a : c, base.a);
}
)";

// Uses the same slots as kMeshVS, 0 for position and 3-6 for the matrix columns, so vertex arrays
// and constant attributes set up for meshes fit here too; renumber them in both places or neither.
// The model matrix is applied before uViewProj, which here is the light's view and must equal the
// uShadowVP given to kMeshFS, or the lookup compares depths of different places. Slot 8 is not
// read, so side faces hidden between grid cubes still go into the depth map.
inline constexpr const char* kShadowVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0)); }
)";

// The body is empty because depth comes from the interpolated gl_Position without any shader
// output, and no colour is declared, so the pass needs no colour target. There is no texture
// lookup or discard either: a mesh drawn with an alpha-tested material casts the shadow of its
// whole triangles, not of the cut-out shape. Giving it such a shadow would take the uv from slot 2
// through kShadowVS as well as a test here.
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

// Alpha is the product of vertex colour, uColor and texture, and the cutoff is tested on that
// product, so fading a sprite through uColor also makes more of its edge fall away. A value equal
// to the cutoff stays. The test comes before premultiplying, though alpha itself is the same
// either way. With uPremultiply a colour of (1, 0.5, 0) at alpha 0.5 leaves as (0.5, 0.25, 0,
// 0.5); the blend must then take the source colour at full weight, or alpha is applied twice. No
// normal arrives from kDynamicVS, so nothing here can be lit.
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

// vPos runs from 0 to 1 across the visible part of the oversized triangle, with 0 at the bottom,
// so uBottom shows at the lower edge and uTop at the upper. The vignette grows with squared
// distance from the centre: a corner has dot(d, d) = 0.5 and keeps 0.825 of its colour, the middle
// of an edge keeps 0.9125. The noise moves a channel by at most half of one 8-bit step and depends
// on the pixel position alone, so the grain stands still between frames. kBackgroundVS puts the
// depth at the far plane, which a strict less-than test against a cleared depth of 1 would reject.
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

// Glow: the bright parts of the frame (beams, sparks, lights, glowing metal)
// are taken at a quarter size, blurred and added back over the frame.
inline constexpr const char* kGlowVS = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uMode 0: bright pass; 1: blur along uStep; 2: add back with uStrength.
inline constexpr const char* kGlowFS = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTex;
uniform int uMode;
uniform vec2 uStep;
uniform float uStrength;
out vec4 fragColor;
void main() {
    if (uMode == 0) {
        vec3 c = texture(uTex, vUV).rgb;
        // Only what saturates a channel (beams, sparks, lights): lit walls,
        // even bright ones, stay just below it.
        float b = max(c.r, max(c.g, c.b));
        fragColor = vec4(c * smoothstep(0.96, 1.0, b), 1.0);
    } else if (uMode == 1) {
        const float w[5] = float[](0.227, 0.194, 0.122, 0.054, 0.016);
        vec3 s = texture(uTex, vUV).rgb * w[0];
        for (int i = 1; i < 5; ++i) {
            s += texture(uTex, vUV + uStep * float(i) * 1.5).rgb * w[i];
            s += texture(uTex, vUV - uStep * float(i) * 1.5).rgb * w[i];
        }
        fragColor = vec4(s, 1.0);
    } else {
        fragColor = vec4(texture(uTex, vUV).rgb * uStrength, 1.0);
    }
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

// Colour and alpha are multiplied by the texture, so a plain fill needs a white picture bound,
// which leaves the vertex colour unchanged. The result is not premultiplied, so the blend has to
// weigh the source by its alpha. Positions reach this stage through kUiVS, which divides by
// uScreen: with a screen of 1280 by 720, (0, 0) lands in the bottom left corner and (640, 360) in
// the centre, so y grows upwards. uScreen must be in the same units as the vertices and never
// zero. Nothing is discarded, so a fully transparent pixel still goes through blending.
inline constexpr const char* kUiFS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUV); }
)";

}  // namespace platform::glsl
