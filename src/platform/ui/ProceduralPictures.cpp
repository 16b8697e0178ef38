/*
 * Makes pictures from signed distances, measured in pixels and negative inside. Each public shape
 * describes its layers to Layered, which visits every pixel, turns the distances into coverage,
 * blends the layers from the outermost inwards and stores the result. Star goes through Polygon;
 * the others call Layered directly.
 */
#include "platform/ui/ProceduralPictures.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

// Ramps from 1 at half a pixel inside to 0 at half a pixel outside, so an edge through a pixel's
// centre gives 0.5.
float Coverage(float d) {
    return std::clamp(0.5f - d, 0.f, 1.f);
}

PicturePtr Blank(int w, int h, const std::string& name) {
    auto p = std::make_shared<Picture>();
    p->name = name;
    // At least one pixel each way, so a size of zero or less still yields a picture.
    p->width = std::max(1, w);
    p->height = std::max(1, h);
    p->rgba.assign(static_cast<size_t>(p->width) * p->height * 4, 0);
    return p;
}

// Replaces the pixel without blending or a bounds check; x and y must lie inside the picture.
void Put(Picture& p, int x, int y, const Color& c) {
    uint8_t* px = p.rgba.data() + (static_cast<size_t>(y) * p.width + x) * 4;
    auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    px[0] = b(c.r);
    px[1] = b(c.g);
    px[2] = b(c.b);
    px[3] = b(c.a);
}

// Paints layers given as (distance, colour) from the outside in: each layer
// covers the ones outside it by its own coverage.
template <class F>
PicturePtr Layered(int w, int h, const std::string& name, F&& layersAt) {
    PicturePtr pic = Blank(w, h, name);
    for (int y = 0; y < pic->height; ++y)
        for (int x = 0; x < pic->width; ++x) {
            const Vec2 p(x + 0.5f, y + 0.5f);
            Color out = Color::Clear();
            bool first = true;
            float outer = 1;
            layersAt(p, [&](float d, const Color& c) {
                // Inner layers lie inside the first: never past its edge.
                const float k = std::min(Coverage(d), outer);
                // The first layer sets the outline. Its coverage caps all later ones, so the order
                // of the calls matters, and a layer outside it cannot show.
                if (first) {
                    out = Color(c.r, c.g, c.b, c.a * k);
                    outer = k;
                    first = false;
                    return;
                }
                // Straight-alpha "over" of c (with coverage k) onto out.
                const float a = c.a * k;
                const float oa = a + out.a * (1 - a);
                // Nothing visible in either layer, and the division below would be by zero.
                if (oa <= 0) return;
                out = Color((c.r * a + out.r * out.a * (1 - a)) / oa,
                            (c.g * a + out.g * out.a * (1 - a)) / oa,
                            (c.b * a + out.b * out.a * (1 - a)) / oa, oa);
            });
            Put(*pic, x, y, out);
        }
    return pic;
}

// Corners alternate between the outer and inner radius, starting with a tip straight up. Five
// points make ten corners, 36 degrees apart.
std::vector<Vec2> StarPoints(float cx, float cy, float outer, float inner, int points) {
    std::vector<Vec2> v;
    points = std::max(3, points);
    for (int i = 0; i < points * 2; ++i) {
        const float a = kPi / 2 + i * kPi / points;
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return v;
}

}  // namespace

float ProceduralPictures::RoundedBoxDistance(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    // A larger radius would exceed half the shorter side; at the limit the box becomes a capsule,
    // or a circle if square.
    radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
    const Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
    // The length measures points beyond the inner box and the min term those within it. For half
    // (50, 20) and radius 10, the box's sharp corner has q = (10, 10) and lies 14.14 - 10 = 4.14
    // outside the curve.
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float ProceduralPictures::PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    // Too few corners for an area: a huge distance leaves the picture empty.
    if (v.size() < 3) return 1e9f;
    float best = 1e30f;
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is included.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vec2 a = v[j], b = v[i];
        const Vec2 e = b - a, w = p - a;
        // The floor guards against division by zero when two neighbouring corners coincide.
        const float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.f, 1.f);
        best = std::min(best, glm::length(w - e * t));
        // Flips for each edge crossed by a ray going right, so an odd count means inside. A level
        // edge fails the first test, which also keeps the division from zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -best : best;
}

PicturePtr ProceduralPictures::FromDistance(int w, int h, const std::function<float(Vec2)>& sdf,
                                            Color fill, const std::string& name) {
    return Layered(w, h, name, [&](Vec2 p, auto layer) { layer(sdf(p), fill); });
}

PicturePtr ProceduralPictures::RoundedRect(int w, int h, float radius, Color fill, float bw,
                                           Color border) {
    const Vec2 c(w * 0.5f, h * 0.5f), half(w * 0.5f, h * 0.5f);
    return Layered(w, h, "rounded_rect", [&](Vec2 p, auto layer) {
        const float d = RoundedBoxDistance(p, c, half, radius);
        // The border is painted over the full shape and the fill over it, moved in by bw. With bw
        // 3, a point 1 inside shows the border and one 4 inside shows the fill.
        if (bw > 0) {
            layer(d, border);
            layer(d + bw, fill);
        } else {
            layer(d, fill);
        }
    });
}

PicturePtr ProceduralPictures::Circle(int diameter, Color fill) {
    const float r = diameter * 0.5f;
    return Layered(diameter, diameter, "circle",
                   [&](Vec2 p, auto layer) { layer(glm::length(p - Vec2(r)) - r, fill); });
}

PicturePtr ProceduralPictures::Ring(int diameter, float thickness, Color color) {
    const float r = diameter * 0.5f;
    const float t = std::clamp(thickness, 0.f, r);
    return Layered(diameter, diameter, "ring", [&](Vec2 p, auto layer) {
        const float d = glm::length(p - Vec2(r));
        // The larger distance keeps what is inside the outer circle and outside the inner one.
        // With diameter 20 and thickness 4, a point 8 from the centre gives max(-2, -2) = -2, the
        // middle of the band.
        layer(std::max(d - r, (r - t) - d), color);
    });
}

PicturePtr ProceduralPictures::Polygon(int w, int h, const std::vector<Vec2>& points, Color fill) {
    return Layered(w, h, "polygon",
                   [&](Vec2 p, auto layer) { layer(PolygonDistance(p, points), fill); });
}

PicturePtr ProceduralPictures::Star(int size, int points, float innerRatio, Color fill) {
    const float r = size * 0.5f;
    // The tips stop half a pixel short of the picture's edge, leaving room for the soft edge.
    const auto v =
        StarPoints(r, r, r - 0.5f, (r - 0.5f) * std::clamp(innerRatio, 0.05f, 1.f), points);
    PicturePtr p = Polygon(size, size, v, fill);
    // Polygon has already named the picture after itself.
    p->name = "star";
    return p;
}

PicturePtr ProceduralPictures::Coin(int diameter, Color face, Color rim) {
    const float r = diameter * 0.5f;
    // Widths scale with the coin but stay at least a pixel so small ones keep their detail. A
    // diameter of 100 gives a rim of 7 and a line of 2.5 at radius 34.
    const float rimWidth = std::max(1.f, r * 0.14f);
    const float line = std::max(1.f, r * 0.05f);
    const float inner = r * 0.68f;
    return Layered(diameter, diameter, "coin", [&](Vec2 p, auto layer) {
        const float d = glm::length(p - Vec2(r));
        layer(d - r, rim);
        layer(d - (r - rimWidth), face);
        // The distance to a circle less half the line width makes a thin band, here in the rim's
        // colour over the face.
        layer(std::abs(d - inner) - line * 0.5f, rim);
    });
}

}  // namespace platform::ui
