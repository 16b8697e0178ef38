/*
 * Builds an image's triangles for the current rectangle. Populate picks one of three routes, a
 * part fill, nine slices or one plain quad, after fitting the aspect if asked. All of them write
 * texture coordinates over the whole 0 to 1 picture, and a guard object remaps these to the
 * sprite's part on the way out.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

BREAKIN_REGISTER_COMPONENT(platform::ui::Image)

namespace platform::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

// Point where a ray from the centre of the unit square at angle a leaves it.
Vec2 SquareEdge(float a) {
    const Vec2 d(std::cos(a), std::sin(a));
    // Scales the direction until its longer component is 0.5. Angle 0 gives (1, 0.5), and 45
    // degrees gives the corner (1, 1).
    const float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return Vec2(0.5f) + d * t;
}

void AddRadial(UiMesh& m, const Rect& r, float amount, int origin, bool clockwise, const Color& c) {
    // Swept in the picture's own 0-1 square, as a fan around its centre.
    static const float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
    const float a0 = kStart[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.f : 1.f;
    const float sweep = amount * 2 * kPi;
    std::vector<float> stops = {0};
    // Each square corner inside the sweep needs its own stop, or a triangle would cut straight
    // across it. A clockwise quarter from the bottom has stops at 0, 45 and 90 degrees, so two
    // triangles.
    for (int j = -8; j <= 8; ++j) {
        const float corner = kPi / 4 + j * kPi / 2;
        const float u = (corner - a0) * dir;
        // The margin keeps a corner that falls on either end of the sweep from adding an empty
        // triangle.
        if (u > 1e-6f && u < sweep - 1e-6f) stops.push_back(u);
    }
    std::sort(stops.begin(), stops.end());
    stops.push_back(sweep);

    auto place = [&](Vec2 n) -> UiVertex {
        return {{r.x + n.x * r.width, r.y + n.y * r.height}, n, c};
    };
    const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back(place(Vec2(0.5f)));
    for (float u : stops)
        m.vertices.push_back(place(SquareEdge(a0 + dir * u)));
    const uint32_t n = static_cast<uint32_t>(stops.size());
    for (uint32_t i = 0; i + 1 < n; ++i) {
        m.indices.push_back(centre);
        m.indices.push_back(centre + 1 + i);
        m.indices.push_back(centre + 2 + i);
    }
}

}  // namespace

void Image::SetPicture(PicturePtr p) {
    sprite = p ? Sprite::Create(std::move(p)) : nullptr;
}

Rect Image::FitAspect(const Rect& r, Vec2 pivot, float aspect) {
    // Written as a negation so that a NaN aspect also returns the rectangle unchanged.
    if (!(aspect > 0) || r.width <= 0 || r.height <= 0) return r;
    Rect out = r;
    // Too wide, so the width shrinks and the pivot shares out the spare room: 200 by 100 with
    // aspect 1 and pivot 0.5 becomes 100 by 100, moved right by 50.
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * pivot.y;
    }
    return out;
}

void Image::Populate(UiMesh& m) {
    RectTransform& rt = rectTransform();
    Rect r = rt.rect();
    const PicturePtr pic = picture();
    m.picture = pic;
    if (r.width <= 0 || r.height <= 0) return;
    // A sprite cut from an atlas: picture coordinates are mapped into its
    // part once the quads are made, and its own pixel size counts.
    const Rect part = sprite ? sprite->uvRect : Rect{0, 0, 1, 1};
    struct MapToPart {
        UiMesh& mesh;
        size_t first;
        Rect part;
        // Runs at every return below, so no route can skip the mapping. Only vertices added since
        // first are touched. With a part at (0.5, 0) sized 0.5 by 0.5, (1, 1) becomes (1, 0.5).
        ~MapToPart() {
            if (part == Rect{0, 0, 1, 1}) return;
            for (size_t v = first; v < mesh.vertices.size(); ++v) {
                Vec2& uv = mesh.vertices[v].uv;
                uv = Vec2(part.x + uv.x * part.width, part.y + uv.y * part.height);
            }
        }
    } mapToPart{m, m.vertices.size(), part};
    const float pw = sprite ? sprite->pixelWidth() : 0.f;
    const float ph = sprite ? sprite->pixelHeight() : 0.f;
    if (preserveAspect && pic && pw > 0 && ph > 0 && imageType != ImageType::Sliced)
        r = FitAspect(r, rt.pivot(), pw / ph);
    const Color c = color;

    if (imageType == ImageType::Filled) {
        const float f = std::clamp(fillAmount, 0.f, 1.f);
        if (f <= 0) return;
        // A full circle is just the whole rectangle, so it goes on to the single quad below.
        if (fillMethod == FillMethod::Radial360 && f < 1) {
            AddRadial(m, r, f, fillOrigin, fillClockwise, c);
            return;
        }
        Rect q = r;
        Vec2 uv0(0), uv1(1);
        // The quad and its texture range are cut alike, so the picture is revealed and not
        // squeezed. At 0.25 of a width of 200 from the right, the quad is 50 wide and shows 0.75
        // to 1.
        if (fillMethod == FillMethod::Horizontal) {
            q.width = r.width * f;
            if (fillOrigin == 1) {
                q.x = r.xMax() - q.width;
                uv0.x = 1 - f;
            } else {
                uv1.x = f;
            }
        } else if (fillMethod == FillMethod::Vertical) {
            q.height = r.height * f;
            if (fillOrigin == 1) {
                q.y = r.yMax() - q.height;
                uv0.y = 1 - f;
            } else {
                uv1.y = f;
            }
        }
        m.AddQuad(q, uv0, uv1, c);
        return;
    }

    if (imageType == ImageType::Sliced && pic && pw > 0 && ph > 0 && border != Vec4(0)) {
        // The multiplier changes only the drawn size of the border: 20 picture pixels at
        // multiplier 2 cover 10 units, while the texture coordinates still span all 20.
        const float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f;
        float l = border.x / ppu, b = border.y / ppu, rr = border.z / ppu, t = border.w / ppu;
        // Too small for its corners: the corners shrink together.
        if (l + rr > r.width) {
            // With borders of 30 and 30 in a width of 40, k is 2/3, both become 20 and the middle
            // column is left empty.
            const float k = r.width / (l + rr);
            l *= k;
            rr *= k;
        }
        if (b + t > r.height) {
            const float k = r.height / (b + t);
            b *= k;
            t *= k;
        }
        const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
        const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
        const float us[4] = {0, border.x / pw, 1 - border.z / pw, 1};
        const float vs[4] = {0, border.y / ph, 1 - border.w / ph, 1};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const Rect q{xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]};
                if (q.width <= 0 || q.height <= 0) continue;
                m.AddQuad(q, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
            }
        return;
    }

    m.AddQuad(r, Vec2(0), Vec2(1), c);
}

}  // namespace platform::ui
