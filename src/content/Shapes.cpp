/*
 * Builds the meshes of breakables, props and loot from a few measures. A generator first brings
 * its input into range, logging what it had to change, and then takes one of two routes. Flat
 * panels and doors are cut into cells in the x-y plane, which CellSolid gives a front depth per
 * cell and one common back at depth / 2; boxes and turned shapes are stacked from rings by Loft,
 * along an axis or round it. Both routes end in MeshData and ToMesh. ShapeOwner sets the
 * per-thread object name that the log messages carry.
 */
#include "content/Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "content/CellSolid.h"
#include "content/Loft.h"
#include "content/MeshData.h"
#include "platform/log/Log.h"

namespace Content {

using platform::Log;

namespace {

constexpr float kPi = 3.14159265358979f;
// Serves as the smallest allowed size and also as the smallest gap or opening, so that
// neighbouring grid lines do not fall together.
constexpr float kMinSize = 1e-3f;
// Has to be above 1 so that the ring of cells between hole and square has some width: 0.7 radii at
// the middle of a side, and about 1.4 radii at the corners.
constexpr float kHoleSquare = 1.7f;  // half side of the square round a hole, in radii

// Kept per thread, so shapes built on different threads do not log under each other's names.
thread_local std::string g_owner;

std::string On() {
    return g_owner.empty() ? std::string() : " (on " + g_owner + ")";
}

// Sizes out of range are logged and brought into range: a mesh is always made.
float Clamp(float v, float lo, float hi, const char* shape, const char* what) {
    // When a caller's limits cross, the lower one wins. This keeps std::clamp defined, which it is
    // not for a low bound above the high one.
    hi = std::max(lo, hi);
    if (v >= lo && v <= hi) return v;
    // NaN fails both comparisons above and would pass through std::clamp unchanged, so it is
    // replaced by the lower limit.
    const float c = std::isnan(v) ? lo : std::clamp(v, lo, hi);
    Log::Errorf("Shapes::{}: {} {} is out of range [{}, {}]; using {}{}", shape, what, v, lo, hi, c,
                On());
    return c;
}
// The upper limit turns an infinite size into a finite one.
float Positive(float v, const char* shape, const char* what) {
    return Clamp(v, kMinSize, 1e6f, shape, what);
}
// Unlike Clamp this does not repair crossed limits; callers must pass lo <= hi.
int ClampInt(int v, int lo, int hi, const char* shape, const char* what) {
    if (v >= lo && v <= hi) return v;
    const int c = std::clamp(v, lo, hi);
    Log::Errorf("Shapes::{}: {} {} is out of range [{}, {}]; using {}{}", shape, what, v, lo, hi, c,
                On());
    return c;
}

// Rectangular cells between the given x and y lines, front at -depth/2.
MeshData Grid(const std::vector<float>& xs, const std::vector<float>& ys,
              const std::function<bool(size_t, size_t)>& solid, float depth) {
    CellSolid s;
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j)
            if (solid(i, j))
                s.AddCell({s.Point({xs[i], ys[j]}), s.Point({xs[i + 1], ys[j]}),
                           s.Point({xs[i + 1], ys[j + 1]}), s.Point({xs[i], ys[j + 1]})},
                          -depth / 2);
    return s.Build(depth / 2);
}

MeshData Box(const Vec3& min, const Vec3& max) {
    const Vec3 c = (min + max) * 0.5f, h = (max - min) * 0.5f;
    const Vec3 u(h.x, 0, 0), v(0, 0, h.z);
    return Loft(Vec3(0, 1, 0))
        .Ring(Loft::Rectangle(Vec3(c.x, min.y, c.z), u, v))
        .Ring(Loft::Rectangle(Vec3(c.x, max.y, c.z), u, v))
        .Build();
}

// A solid of revolution about the y axis through (r, y) profile points, from
// the bottom to the top; `smooth[i]` for the band ending at point i.
MeshData Lathe(const std::vector<Vec2>& profile, const std::vector<bool>& smooth, int segments) {
    Loft loft(Vec3(0, 1, 0));
    for (size_t i = 0; i < profile.size(); ++i) {
        // A radius of zero becomes a ring of coinciding points rather than a single one, so that
        // each ring has `segments` points and can be joined to its neighbour. `smooth` needs one
        // entry per profile point, the first included, although no band ends there.
        const Vec2 p = profile[i];
        std::vector<Vec3> ring =
            p.x > 0 ? Loft::Circle(Vec3(0, p.y, 0), Vec3(p.x, 0, 0), Vec3(0, 0, p.x), segments)
                    : std::vector<Vec3>(segments, Vec3(0, p.y, 0));
        loft.Ring(std::move(ring), smooth[i]);
    }
    return loft.Build();
}

// Lines of a grille: the outline, the frame's inner edge and both sides of
// every bar, evenly spaced.
std::vector<float> BarLines(float size, float border, int& bars, float thickness,
                            const char* what) {
    // With n bars there are n + 1 gaps, and the limit keeps each of them at least about kMinSize
    // wide. For size 2, border 0.15 and thickness 0.08 the inner width is 1.7, which holds at most
    // 20 bars.
    const float inner = size - 2 * border;
    const int most =
        std::max(0, static_cast<int>(std::floor((inner - kMinSize) / (thickness + kMinSize))));
    // Written back through the reference, so the caller sees the count that was really used.
    bars = ClampInt(bars, 0, most, "Grille", what);
    // Five bars in an inner width of 1.7 take 0.4 and leave 1.3 for six gaps, about 0.217 each.
    // The first bar then runs from about -0.633 to -0.553.
    const float gap = (inner - bars * thickness) / static_cast<float>(bars + 1);
    std::vector<float> lines{-size / 2, -size / 2 + border};
    for (int i = 0; i < bars; ++i) {
        const float x = -size / 2 + border + gap * static_cast<float>(i + 1) +
                        thickness * static_cast<float>(i);
        lines.push_back(x);
        lines.push_back(x + thickness);
    }
    lines.push_back(size / 2 - border);
    lines.push_back(size / 2);
    return lines;
}

struct Hole {
    Vec2 centre;
    float x0, x1, y0, y1;  // its square
};

// Compares exactly, as the values become grid lines. Lines run across the whole panel, so two
// squares that overlap partly in x would cut each other even when far apart in y. Squares that
// merely touch are refused too.
bool SameOrApart(float a0, float a1, float b0, float b1) {
    return (a0 == b0 && a1 == b1) || a1 < b0 || b1 < a0;
}

// Cuts the panel along the sides of the squares round its holes. Each square then fills exactly
// one grid cell, which is replaced by a ring of cells round the hole, while the other cells are
// filled whole. Holes that do not fit are left out one by one and the rest of the panel is still
// made.
MeshData HolePanel(float w, float h, float depth, const std::vector<Vec2>& centres, float radius,
                   int segments, const char* shape) {
    const float s = radius * kHoleSquare;
    std::vector<Hole> holes;
    for (const Vec2& c : centres) {
        Hole hole{c, c.x - s, c.x + s, c.y - s, c.y + s};
        // The square has to lie strictly inside the panel, leaving material on all four sides.
        // Earlier holes in the list win over later ones, and the last test below drops a second
        // hole in the same place.
        bool fits = hole.x0 > -w / 2 && hole.x1 < w / 2 && hole.y0 > -h / 2 && hole.y1 < h / 2;
        for (const Hole& o : holes)
            fits = fits && SameOrApart(hole.x0, hole.x1, o.x0, o.x1) &&
                   SameOrApart(hole.y0, hole.y1, o.y0, o.y1) &&
                   !(hole.x0 == o.x0 && hole.y0 == o.y0);
        if (fits)
            holes.push_back(hole);
        else
            Log::Errorf("Shapes::{}: the hole at ({}, {}) does not fit; left out{}", shape, c.x,
                        c.y, On());
    }

    std::vector<float> xs{-w / 2, w / 2}, ys{-h / 2, h / 2};
    for (const Hole& o : holes) {
        xs.insert(xs.end(), {o.x0, o.x1});
        ys.insert(ys.end(), {o.y0, o.y1});
    }
    // Holes in one row or column share their lines. The duplicates have to go, or cells of zero
    // width would appear between them.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    CellSolid solid;
    const float front = -depth / 2;
    // Splits the outline over four sides, so the count is rounded down to a multiple of four: 16
    // gives 4 steps per side, 18 gives 4 as well.
    const int perSide = std::max(2, segments / 4);
    // Points inside each side of a hole's square, keyed by the side's corners
    // in counter-clockwise order round the hole; the cell across uses them too.
    std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> sides;
    std::map<std::pair<float, float>, const Hole*> squareAt;
    for (const Hole& o : holes) {
        squareAt[{o.x0, o.y0}] = &o;
        const Vec2 corner[4] = {{o.x0, o.y0}, {o.x1, o.y0}, {o.x1, o.y1}, {o.x0, o.y1}};
        std::vector<int32_t> square;
        std::vector<Vec2> squarePos;
        for (int k = 0; k < 4; ++k) {
            const Vec2 a = corner[k], b = corner[(k + 1) % 4];
            const int32_t ia = solid.Point(a), ib = solid.Point(b);
            square.push_back(ia);
            squarePos.push_back(a);
            // Only the points between the corners are stored, three for 4 steps, at 1/4, 1/2 and
            // 3/4 of the side. The corners belong to two sides and are added by whoever walks the
            // edge.
            std::vector<int32_t> inner;
            for (int i = 1; i < perSide; ++i) {
                const Vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(perSide));
                inner.push_back(solid.Point(p));
                square.push_back(inner.back());
                squarePos.push_back(p);
            }
            sides[{ia, ib}] = std::move(inner);
        }
        // The ring between the square and the hole, one cell per segment.
        const size_t n = square.size();
        std::vector<int32_t> circle;
        for (size_t k = 0; k < n; ++k) {
            // Each outline point lies on the ray from the centre through a point of the square, so
            // the two lists pair up by index. The angles are not quite even: with 4 steps per side
            // they alternate in pairs between about 18.4 and 26.6 degrees.
            const int32_t c =
                solid.Point(o.centre + glm::normalize(squarePos[k] - o.centre) * radius);
            solid.SetRound(c, o.centre);
            circle.push_back(c);
        }
        for (size_t k = 0; k < n; ++k)
            solid.AddCell({square[k], square[(k + 1) % n], circle[(k + 1) % n], circle[k]}, front);
    }

    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            // The squares are already filled by their rings. Looking them up by lower left corner
            // works with exact floats because the grid lines were copied from the same values.
            if (squareAt.count({xs[i], ys[j]})) continue;
            const int32_t corner[4] = {solid.Point({xs[i], ys[j]}), solid.Point({xs[i + 1], ys[j]}),
                                       solid.Point({xs[i + 1], ys[j + 1]}),
                                       solid.Point({xs[i], ys[j + 1]})};
            // Starts as four corners and takes up the extra points of any side it shares with a
            // square. Without them a long edge would face several short ones, and the two sides
            // would not match up point for point.
            std::vector<int32_t> cell;
            for (int k = 0; k < 4; ++k) {
                // For the cell left of a hole this edge runs upwards, while the square lists the
                // same side downwards as {b, a}; hence the swapped key and the reversed points.
                // The lookup depends on Point giving one index for equal coordinates.
                const int32_t a = corner[k], b = corner[(k + 1) % 4];
                cell.push_back(a);
                // An edge shared with a hole's square runs the other way round there.
                if (auto it = sides.find({b, a}); it != sides.end())
                    cell.insert(cell.end(), it->second.rbegin(), it->second.rend());
            }
            solid.AddCell(std::move(cell), front);
        }
    return solid.Build(depth / 2);
}

}  // namespace

// Keeps the name that was set before, so owners can be nested; they have to end in reverse order
// for the right name to come back.
ShapeOwner::ShapeOwner(std::string owner) : previous_(std::move(g_owner)) {
    g_owner = std::move(owner);
}
ShapeOwner::~ShapeOwner() {
    g_owner = std::move(previous_);
}

// ---- breakable ----------------------------------------------------------------

MeshPtr Shapes::Slab(float width, float height, float depth, float bevel) {
    const float w = Positive(width, "Slab", "width"), h = Positive(height, "Slab", "height");
    const float d = Positive(depth, "Slab", "depth");
    // Stays below half of the smallest measure, so the rings remain in order and the inset
    // rectangles keep some area. A slab of 2 x 2 x 0.2 allows a bevel of up to 0.09.
    const float b = Clamp(bevel, 0, 0.45f * std::min({w, h, d}), "Slab", "bevel");
    // Without a bevel one grid cell is enough; the ring version would stack coinciding rectangles
    // at front and back.
    if (b <= 0)
        return Grid(
                   {-w / 2, w / 2}, {-h / 2, h / 2}, [](size_t, size_t) { return true; }, d)
            .ToMesh("Slab");
    const Vec3 x(1, 0, 0), y(0, 1, 0);
    return Loft(Vec3(0, 0, 1))
        .Ring(Loft::Rectangle(Vec3(0, 0, -d / 2), x * (w / 2 - b), y * (h / 2 - b)))
        .Ring(Loft::Rectangle(Vec3(0, 0, -d / 2 + b), x * (w / 2), y * (h / 2)))
        .Ring(Loft::Rectangle(Vec3(0, 0, d / 2 - b), x * (w / 2), y * (h / 2)))
        .Ring(Loft::Rectangle(Vec3(0, 0, d / 2), x * (w / 2 - b), y * (h / 2 - b)))
        .Build()
        .ToMesh("Slab");
}

MeshPtr Shapes::Frame(float width, float height, float border, float depth) {
    const float w = Positive(width, "Frame", "width"), h = Positive(height, "Frame", "height");
    const float d = Positive(depth, "Frame", "depth");
    // At most 0.49 of the shorter side, so an opening of at least 2 percent of it remains.
    const float b =
        Clamp(border, 0.01f * std::min(w, h), 0.49f * std::min(w, h), "Frame", "border");
    return Grid(
               {-w / 2, -w / 2 + b, w / 2 - b, w / 2}, {-h / 2, -h / 2 + b, h / 2 - b, h / 2},
               [](size_t i, size_t j) { return i != 1 || j != 1; }, d)
        .ToMesh("Frame");
}

MeshPtr Shapes::Grille(const GrilleShape& shape) {
    const float w = Positive(shape.width, "Grille", "width");
    const float h = Positive(shape.height, "Grille", "height");
    const float d = Positive(shape.depth, "Grille", "depth");
    const float m = std::min(w, h);
    const float border = Clamp(shape.border, 0.01f * m, 0.45f * m, "Grille", "border");
    // Too little room for bars leaves a frame (BarLines drops them).
    const float t =
        Clamp(shape.barThickness, std::min(kMinSize, 0.1f * m),
              std::max(kMinSize, m - 2 * border - 2 * kMinSize), "Grille", "bar thickness");
    // Copies, because BarLines lowers them to what fits.
    int vertical = shape.verticalBars, horizontal = shape.horizontalBars;
    const std::vector<float> xs = BarLines(w, border, vertical, t, "vertical bars");
    const std::vector<float> ys = BarLines(h, border, horizontal, t, "horizontal bars");
    // Index of the last cell, one less than the last line. Five bars give 14 lines and 13 cells,
    // so the last is cell 12.
    const size_t lastX = xs.size() - 2, lastY = ys.size() - 2;
    // Cells alternate frame, gap, bar, gap, ..., bar, gap, frame.
    return Grid(
               xs, ys,
               [&](size_t i, size_t j) {
                   const bool frame = i == 0 || j == 0 || i == lastX || j == lastY;
                   // Bars fall on even indices: with five of them, cells 2, 4, 6, 8 and 10 between
                   // the frame cells 0 and 12. Where a vertical and a horizontal bar cross they
                   // share one cell, so nothing overlaps.
                   return frame || i % 2 == 0 || j % 2 == 0;
               },
               d)
        .ToMesh("Grille");
}

// Lays out a 3 x 3 grid and leaves the middle cell open. The window is given relative to the
// middle of the door: in a 2 x 2 door, a window at (-0.4, 0.2) of 0.8 x 0.6 opens x from -0.4 to
// 0.4 and y from 0.2 to 0.8.
MeshPtr Shapes::DoorWithWindow(float width, float height, float depth, const Rect& window) {
    const float w = Positive(width, "DoorWithWindow", "width");
    const float h = Positive(height, "DoorWithWindow", "height");
    const float d = Positive(depth, "DoorWithWindow", "depth");
    // The window keeps a rim of door round it.
    const float left = -w / 2 + 0.02f * w, right = w / 2 - 0.02f * w;
    const float bottom = -h / 2 + 0.02f * h, top = h / 2 - 0.02f * h;
    // The limits below need room for the smallest window; without it they would cross.
    if (right - left < 2 * kMinSize || top - bottom < 2 * kMinSize) {
        Log::Error("Shapes::DoorWithWindow: the door is too small for a window; made without" +
                   On());
        return Slab(w, h, d);
    }
    // The left side is settled first and leaves kMinSize free for the right side, whose lower
    // limit depends on it. A window wholly outside the door shrinks to a thin slit at the rim.
    const float x0 = Clamp(window.xMin(), left, right - kMinSize, "DoorWithWindow", "window left");
    const float x1 = Clamp(window.xMax(), x0 + kMinSize, right, "DoorWithWindow", "window right");
    const float y0 =
        Clamp(window.yMin(), bottom, top - kMinSize, "DoorWithWindow", "window bottom");
    const float y1 = Clamp(window.yMax(), y0 + kMinSize, top, "DoorWithWindow", "window top");
    return Grid(
               {-w / 2, x0, x1, w / 2}, {-h / 2, y0, y1, h / 2},
               [](size_t i, size_t j) { return i != 1 || j != 1; }, d)
        .ToMesh("DoorWithWindow");
}

// Divides the disc into S sectors and up to three radii: hub, inner edge of the rim, and outline.
// The relief comes from the front depth chosen per cell: hub, rim and spokes stay at -d/2 and the
// remaining face lies `relief` deeper.
MeshPtr Shapes::VaultDoor(const VaultDoorShape& shape) {
    const float R = Positive(shape.radius, "VaultDoor", "radius");
    const float d = Positive(shape.depth, "VaultDoor", "depth");
    const int S = ClampInt(shape.segments, 8, 1024, "VaultDoor", "segments");
    // At most 0.9 of the depth, so the lowered face keeps a tenth of the thickness behind it.
    const float relief = Clamp(shape.relief, 0, 0.9f * d, "VaultDoor", "relief");
    const float rim = Clamp(shape.rimWidth, 0, 0.5f * R, "VaultDoor", "rim width");
    const int spokes = ClampInt(shape.spokes, 0, S / 4, "VaultDoor", "spokes");
    // One segment less than a spoke's share, so neighbouring spokes keep plain face between them.
    // With 48 segments and 5 spokes the share is 9, and a spoke may cover 8.
    const int spokeSegs =
        spokes > 0 ? ClampInt(shape.spokeSegments, 1, S / spokes - 1, "VaultDoor", "spoke segments")
                   : 0;
    // Spokes meet the hub, never one point in the middle.
    const float hub = Clamp(shape.hubRadius, spokes > 0 ? 0.05f * R : 0.f, 0.9f * (R - rim),
                            "VaultDoor", "hub radius");

    // In ascending order, since the hub is limited to 0.9 of the radius inside the rim. Radius 1,
    // rim 0.15 and hub 0.3 give 0.3, 0.85 and 1. Zero hub or rim is left out, as it would make
    // cells without area.
    std::vector<float> radii;
    if (hub > 0) radii.push_back(hub);
    if (rim > 0) radii.push_back(R - rim);
    radii.push_back(R);

    std::vector<bool> spoke(S, false);
    for (int j = 0; j < spokes; ++j) {
        // Rounding each position from the start keeps errors from adding up: 5 spokes in 48
        // segments are centred near 0, 10, 19, 29 and 38.
        const int start =
            static_cast<int>(std::lround(static_cast<double>(j) * S / spokes)) - spokeSegs / 2;
        // The first spoke may start below zero, and % keeps the sign in C++. Adding S and taking
        // the remainder again turns -1 into 47.
        for (int k = 0; k < spokeSegs; ++k)
            spoke[((start + k) % S + S) % S] = true;
    }

    std::vector<float> cosines(S), sines(S);
    for (int k = 0; k < S; ++k) {
        const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(S);
        cosines[k] = std::cos(a);
        sines[k] = std::sin(a);
    }
    CellSolid solid;
    // k may equal S, which wraps to 0, so the last sector closes on the very points of the first
    // instead of on rounded copies beside them.
    auto at = [&](size_t ring, int k) {
        const float r = radii[ring];
        const int32_t p = solid.Point({r * cosines[k % S], r * sines[k % S]});
        solid.SetRound(p, Vec2(0));
        return p;
    };
    const float raised = -d / 2, face = -d / 2 + relief;
    const int32_t centre = solid.Point(Vec2(0));
    for (int k = 0; k < S; ++k) {
        // The middle: the hub, or plain face when there is none.
        solid.AddCell({centre, at(0, k), at(0, k + 1)}, hub > 0 ? raised : face);
        for (size_t ring = 0; ring + 1 < radii.size(); ++ring) {
            // The outermost band is the rim if there is one. Without a rim the spokes run on to
            // the outline.
            const bool isRim = rim > 0 && ring + 2 == radii.size();
            const bool up = isRim || spoke[k];
            solid.AddCell({at(ring, k), at(ring + 1, k), at(ring + 1, k + 1), at(ring, k + 1)},
                          up ? raised : face);
        }
    }
    return solid.Build(d / 2).ToMesh("VaultDoor");
}

MeshPtr Shapes::PanelWithHoles(float width, float height, float depth,
                               const std::vector<Vec2>& centres, float holeRadius, int segments) {
    const float w = Positive(width, "PanelWithHoles", "width");
    const float h = Positive(height, "PanelWithHoles", "height");
    const float d = Positive(depth, "PanelWithHoles", "depth");
    const float r = Positive(holeRadius, "PanelWithHoles", "hole radius");
    const int seg = ClampInt(segments, 8, 256, "PanelWithHoles", "segments");
    return HolePanel(w, h, d, centres, r, seg, "PanelWithHoles").ToMesh("PanelWithHoles");
}

// Moves a wished centre to the nearest point of a lattice that HolePanel accepts. Holes in one row
// or column get identical coordinates, and others lie a full step apart. With radius 0.08 the step
// is 0.2856, so 0.4 moves to 0.2856. Two wishes may land on the same point, in which case
// HolePanel keeps one.
Vec2 Shapes::FitHole(Vec2 p, float width, float height, float holeRadius) {
    const float s = holeRadius * kHoleSquare;
    // Squares one lattice step apart leave a gap between them.
    const float pitch = 2 * s * 1.05f;
    auto axis = [&](float v, float size) {
        // Steps available on either side of the middle, with a little spare so the outermost
        // square stays inside the edge. A panel 2 wide and radius 0.08 allow 3. If not even one
        // step fits, the hole goes to the middle.
        const int most = std::max(0, static_cast<int>(std::floor((size / 2 - s * 1.01f) / pitch)));
        const int i = std::clamp(static_cast<int>(std::lround(v / pitch)), -most, most);
        return static_cast<float>(i) * pitch;
    };
    return {axis(p.x, width), axis(p.y, height)};
}

// Places holes along the border of an nx by ny grid and leaves the inner places solid, so 4 x 4
// gives 12 holes.
MeshPtr Shapes::BoltPanel(float width, float height, float depth, int across, int down,
                          float holeRadius, int segments) {
    const float w = Positive(width, "BoltPanel", "width");
    const float h = Positive(height, "BoltPanel", "height");
    const float d = Positive(depth, "BoltPanel", "depth");
    const int seg = ClampInt(segments, 8, 256, "BoltPanel", "segments");
    // The largest radius for which one hole with its inset on both sides fits the shorter measure:
    // 2 * inset is 4.6 radii. This also keeps w - 2 * inset from going below zero in the counts
    // further down.
    const float most = std::min(w, h) / (2 * kHoleSquare + 1.2f);
    const float r = Clamp(holeRadius, std::min(kMinSize, most), most, "BoltPanel", "hole radius");
    const float inset = r * (kHoleSquare + 0.6f);
    // Columns and rows at least one square apart.
    const float pitch = 2 * r * kHoleSquare + r * 0.2f;
    // A width of 2 with radius 0.08 leaves 1.632 between the insets and a step of 0.288, so 6
    // columns fit.
    const int nx = ClampInt(across, 1, 1 + static_cast<int>((w - 2 * inset) / pitch), "BoltPanel",
                            "holes across");
    const int ny =
        ClampInt(down, 1, 1 + static_cast<int>((h - 2 * inset) / pitch), "BoltPanel", "holes down");
    // A single hole goes to the middle, which also avoids dividing by n - 1 = 0. Equal indices
    // give equal floats, as HolePanel's exact comparison needs.
    auto line = [](int n, int i, float size, float in) {
        return n == 1 ? 0.f
                      : -size / 2 + in +
                            (size - 2 * in) * static_cast<float>(i) / static_cast<float>(n - 1);
    };
    std::vector<Vec2> centres;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            if (i == 0 || j == 0 || i == nx - 1 || j == ny - 1)
                centres.emplace_back(line(nx, i, w, inset), line(ny, j, h, inset));
    return HolePanel(w, h, d, centres, r, seg, "BoltPanel").ToMesh("BoltPanel");
}

// ---- props and loot -------------------------------------------------------------

namespace {

// How far the band of a cash stack stands out of the notes; the notes rest
// on the band, this much off the ground.
float BandProud(float width, float height) {
    // CashStack and CashBand both use this, which keeps the notes resting on the band. A stack 0.3
    // wide and 0.12 high gives 0.0048.
    return 0.04f * std::min(width, height);
}

}  // namespace

MeshPtr Shapes::CashStack(float length, float width, float height) {
    const float L = Positive(length, "CashStack", "length");
    const float W = Positive(width, "CashStack", "width");
    const float H = Positive(height, "CashStack", "height");
    const float e = BandProud(W, H);
    // Bundles of notes one on another: a shallow groove between bundles
    // shows the layers on every side, and the top edge is softened.
    const int bundles = 4;
    // The groove takes at most 0.12 of a bundle's height and the softened edge at most 0.2 of the
    // stack. The top groove thus ends by 0.765 H, below the edge that starts at 0.8 H or higher,
    // and the rings stay in ascending order.
    const float groove = std::min(0.12f * H / bundles, 0.2f * std::min(L, W));
    const float soft = std::min(0.2f * H, 0.1f * std::min(L, W));
    const Vec3 x(1, 0, 0), z(0, 0, 1);
    // `in` is the inset from the full outline on all four sides; `y` is counted from the underside
    // of the notes.
    auto ring = [&](float y, float in) {
        return Loft::Rectangle(Vec3(0, e + y, 0), x * (L / 2 - in), z * (W / 2 - in));
    };
    Loft loft(Vec3(0, 1, 0));
    loft.Ring(ring(0, 0));
    for (int i = 1; i < bundles; ++i) {
        const float y = H * static_cast<float>(i) / bundles;
        loft.Ring(ring(y - groove / 2, 0)).Ring(ring(y, groove / 2)).Ring(ring(y + groove / 2, 0));
    }
    return loft.Ring(ring(H - soft, 0)).Ring(ring(H, soft)).Build().ToMesh("CashStack");
}

MeshPtr Shapes::CashBand(float length, float width, float height) {
    const float L = Positive(length, "CashBand", "length");
    const float W = Positive(width, "CashBand", "width");
    const float H = Positive(height, "CashBand", "height");
    // `band` is half the strip's length along the stack, so the strip covers 18 percent of it. Its
    // height is H + 2e: e under the notes, which start at e, and e above them.
    const float e = BandProud(W, H), band = 0.09f * L;
    return Box(Vec3(-band, 0, -W / 2 - e), Vec3(band, H + 2 * e, W / 2 + e)).ToMesh("CashBand");
}

namespace {

// The rim round the top of a gold bar.
float BarBevel(float height, float length, float width) {
    // Takes the measures of the top, after the taper. GoldBar and GoldStamp must pass the same
    // ones, or the plate would not sit on the bar's top.
    return std::min(0.18f * height, 0.08f * std::min(length, width));
}

}  // namespace

MeshPtr Shapes::GoldBar(float length, float width, float height, float taper) {
    const float L = Positive(length, "GoldBar", "length");
    const float W = Positive(width, "GoldBar", "width");
    const float H = Positive(height, "GoldBar", "height");
    const float t = Clamp(taper, 0, 0.45f * std::min(L, W), "GoldBar", "taper");
    const float b = BarBevel(H, L - 2 * t, W - 2 * t);
    // Keeps the sides straight: the full taper t would be reached at H, so at the height of the
    // bevel a matching part is used. For height 0.12, taper 0.04 and bevel 0.0112 that is about
    // 0.0363.
    const float tb = t * (H - b) / H;  // the taper where the bevel starts
    const Vec3 x(1, 0, 0), z(0, 0, 1);
    return Loft(Vec3(0, 1, 0))
        .Ring(Loft::Rectangle(Vec3(0), x * (L / 2), z * (W / 2)))
        .Ring(Loft::Rectangle(Vec3(0, H - b, 0), x * (L / 2 - tb), z * (W / 2 - tb)))
        .Ring(Loft::Rectangle(Vec3(0, H, 0), x * (L / 2 - t - b), z * (W / 2 - t - b)))
        .Build()
        .ToMesh("GoldBar");
}

// Has to be given the same four measures as the bar, because it works out the bar's flat top again
// from them and centres the plate there.
MeshPtr Shapes::GoldStamp(float length, float width, float height, float taper) {
    const float L = Positive(length, "GoldStamp", "length");
    const float W = Positive(width, "GoldStamp", "width");
    const float H = Positive(height, "GoldStamp", "height");
    const float t = Clamp(taper, 0, 0.45f * std::min(L, W), "GoldStamp", "taper");
    const float b = BarBevel(H, L - 2 * t, W - 2 * t);
    const float hx = 0.5f * (L / 2 - t - b), hz = 0.55f * (W / 2 - t - b);
    // The plate starts slightly below the top, so its underside is hidden in the bar instead of
    // sharing a plane with it.
    const float sink = 0.01f * H, raise = 0.025f * H;
    return Box(Vec3(-hx, H - sink, -hz), Vec3(hx, H + raise, hz)).ToMesh("GoldStamp");
}

MeshPtr Shapes::Gem(float radius, float height, int facets) {
    const float R = Positive(radius, "Gem", "radius");
    const float H = Positive(height, "Gem", "height");
    const int n = ClampInt(facets, 3, 64, "Gem", "facets");
    // A brilliant: pointed pavilion, a thin girdle, the crown in two rows of
    // facets and a flat table; every facet flat so each catches the light.
    const float girdle = 0.45f * H;
    // The first and last points lie on the axis and close the stone: the lower one as a tip, the
    // upper one as the flat table. `n` serves as the segment count, so it sets the number of
    // facets in each row.
    return Lathe({{0, 0},
                  {R, girdle},
                  {R, girdle + 0.06f * H},
                  {0.8f * R, 0.8f * H},
                  {0.52f * R, H},
                  {0, H}},
                 {false, false, false, false, false, false}, n)
        .ToMesh("Gem");
}

namespace {

// Where the coins of a pile lie (x, z of the centre, in radii) and how many
// stand on each place, bottom first.
struct CoinPlace {
    float x, z;
    int count;
};
// The places are filled in this order, so 7 coins make stacks of 4 and 3. The counts add up to 10,
// which is also the upper limit in CoinPile and in ShapeMesh::Fields; change them together.
constexpr CoinPlace kCoinPlaces[] = {
    {-0.9f, -0.2f, 4}, {1.1f, 0.35f, 3}, {0.1f, 1.3f, 2}, {0.3f, -1.4f, 1}};

}  // namespace

MeshPtr Shapes::CoinPile(float radius, int coins) {
    const float R = Positive(radius, "CoinPile", "radius");
    int left = ClampInt(coins, 1, 10, "CoinPile", "coins");
    const float T = 0.18f * R;  // a coin's thickness
    // Flat underneath; on top a raised rim round a sunken face.
    const std::vector<Vec2> profile{
        {0, 0}, {R, 0}, {R, T}, {0.82f * R, T}, {0.8f * R, 0.85f * T}, {0, 0.85f * T}};
    // The one smooth band ends at point 2 and is the outer wall of the coin; the faces and the
    // step inside the rim keep hard edges.
    const std::vector<bool> smooth{false, false, true, false, false, false};
    // Turned once and copied for each coin.
    MeshData coin = Lathe(profile, smooth, 24);
    MeshData pile;
    for (const CoinPlace& place : kCoinPlaces) {
        for (int i = 0; i < place.count && left > 0; ++i, --left) {
            MeshData c = coin;
            // Each coin a little off the one below and turned, as they fall.
            const float jitter = 0.06f * R * static_cast<float>((i * 7) % 3 - 1);
            // The turn comes first, about the coin's own axis, and the move after it. The sideways
            // offset runs -0.06 R, 0, 0.06 R, -0.06 R up a stack, so equal parameters give the
            // same pile again. The factor 1.001 leaves a hair's breadth between coins, whose faces
            // would otherwise share a plane.
            c.Transform(
                glm::translate(platform::Mat4(1),
                               Vec3(place.x * R + jitter, static_cast<float>(i) * T * 1.001f,
                                    place.z * R - jitter)) *
                glm::rotate(platform::Mat4(1), 0.4f * static_cast<float>(i), Vec3(0, 1, 0)));
            pile.Append(c);
        }
    }
    return pile.ToMesh("CoinPile");
}

MeshPtr Shapes::JewelleryBox(float width, float depth, float height) {
    const float W = Positive(width, "JewelleryBox", "width");
    const float D = Positive(depth, "JewelleryBox", "depth");
    const float H = Positive(height, "JewelleryBox", "height");
    // The body is set in by o on each side. Two rings at the same height, the narrow one first,
    // make the flat underside of the projecting lid. A box 0.4 wide and 0.3 deep gets an overhang
    // of 0.012.
    const float lid = 0.7f * H, o = 0.04f * std::min(W, D);
    const Vec3 x(1, 0, 0), z(0, 0, 1);
    return Loft(Vec3(0, 1, 0))
        .Ring(Loft::Rectangle(Vec3(0), x * (W / 2 - o), z * (D / 2 - o)))
        .Ring(Loft::Rectangle(Vec3(0, lid, 0), x * (W / 2 - o), z * (D / 2 - o)))
        .Ring(Loft::Rectangle(Vec3(0, lid, 0), x * (W / 2), z * (D / 2)))
        .Ring(Loft::Rectangle(Vec3(0, H, 0), x * (W / 2), z * (D / 2)))
        .Build()
        .ToMesh("JewelleryBox");
}

MeshPtr Shapes::Statue(float height) {
    const float H = Positive(height, "Statue", "height");
    // The plinth takes a fifth of the height. The figure is drawn in fractions of H up to 0.8 and
    // lifted by the plinth, so the top of the head comes out at H.
    const float base = 0.2f * H;
    MeshData m = Box(Vec3(-0.25f * H, 0, -0.25f * H), Vec3(0.25f * H, base, 0.25f * H));
    // A robed figure: hem, waist, shoulders, neck and a round head.
    std::vector<Vec2> profile{{0, 0},        {0.17f, 0},     {0.15f, 0.08f}, {0.11f, 0.34f},
                              {0.15f, 0.5f}, {0.13f, 0.56f}, {0.05f, 0.6f},  {0.05f, 0.63f}};
    std::vector<bool> smooth{false, false, true, true, true, true, true, true};
    const float headR = 0.085f, headY = 0.8f - headR;
    for (int i = -2; i <= 4; ++i) {
        const float a = kPi / 2 * static_cast<float>(i) / 4;  // -45 to 90 degrees
        // The last radius is set to exactly zero because the cosine of a rounded 90 degrees is
        // not, and Lathe closes the shape on the axis by that value. The lowest ring, at -45
        // degrees, lies at about 0.655, above the neck's end at 0.63.
        profile.emplace_back(i == 4 ? 0.f : headR * std::cos(a), headY + headR * std::sin(a));
        smooth.push_back(true);
    }
    for (Vec2& p : profile)
        p = Vec2(p.x * H, base + p.y * H);
    m.Append(Lathe(profile, smooth, 24));
    return m.ToMesh("Statue");
}

}  // namespace Content
