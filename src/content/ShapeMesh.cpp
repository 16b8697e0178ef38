/*
 * Turns the measures stored on a level object into a mesh and hands it to the object's MeshFilter.
 * Awake drives the work: Make writes the parameters into a text key, looks that up in a static map
 * and runs the matching generator on a miss, then Dress adds a child object for the two kinds of
 * loot that have a second material. The maps are shared by all components, so a new parameter that
 * changes a mesh has to enter the key as well, or objects with different shapes would receive the
 * same mesh.
 */
#include "content/ShapeMesh.h"

#include <fmt/format.h>

#include <functional>
#include <map>

#include "content/Shapes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Assets.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

BREAKIN_REGISTER_COMPONENT(Content::ShapeMesh)

namespace Content {

// Limits far above any shape the levels use (docs/SCENES.md); the shape
// generators still fit what is inside them to each other.
void ShapeMesh::Fields(platform::FieldTable<ShapeMesh>& t) {
    // Bounds lengths and positions alike. Hole centres are measured from the middle of the panel,
    // so their range reaches to -kMeasure too. The window has no limit here, as DoorWithWindow
    // fits it to the door.
    constexpr double kMeasure = 100;  // metres
    t.Add("shape", &ShapeMesh::shape)
        .Add("size", &ShapeMesh::size)
        .Limit(0, kMeasure)
        .Add("bevel", &ShapeMesh::bevel)
        .Limit(0, kMeasure)
        .Add("border", &ShapeMesh::border)
        .Limit(0, kMeasure)
        .Add("bars", &ShapeMesh::bars)
        .Limit(0, 64)
        .Add("barThickness", &ShapeMesh::barThickness)
        .Limit(0, kMeasure)
        .Add("window", &ShapeMesh::window)
        .Add("holes", &ShapeMesh::holes)
        .Limit(0, 64)
        .Add("holeCentres", &ShapeMesh::holeCentres)
        .Limit(-kMeasure, kMeasure)
        .Most(256)
        .Add("holeRadius", &ShapeMesh::holeRadius)
        .Limit(0, kMeasure)
        .Add("segments", &ShapeMesh::segments)
        .Limit(3, 1024)
        .Add("spokes", &ShapeMesh::spokes)
        .Limit(0, 64)
        .Add("rim", &ShapeMesh::rim)
        .Limit(0, kMeasure)
        .Add("hub", &ShapeMesh::hub)
        .Limit(0, kMeasure)
        .Add("relief", &ShapeMesh::relief)
        .Limit(0, kMeasure)
        .Add("taper", &ShapeMesh::taper)
        .Limit(0, kMeasure)
        .Add("facets", &ShapeMesh::facets)
        .Limit(3, 64)
        .Add("coins", &ShapeMesh::coins)
        .Limit(1, 10);
}

namespace {

// Applies to one measure at a time: a size of (3, 0, 0) keeps its width of 3 and takes the
// fallback for height and depth. Negative values and NaN fail the comparison too and give the
// fallback.
float Or(float v, float fallback) {
    return v > 0 ? v : fallback;
}

// Every parameter that changes the mesh, so equal shapes share one mesh.
std::string Key(const ShapeMesh& s) {
    // fmt writes a float with as many digits as it takes to read the same value back, so measures
    // that differ slightly still get different keys. The spaces matter as well: without them 1 and
    // 23 would read like 12 and 3.
    std::string key = fmt::format("{} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {}",
                                  static_cast<int>(s.shape), s.size.x, s.size.y, s.size.z, s.bevel,
                                  s.border, s.bars.x, s.bars.y, s.barThickness, s.window.x,
                                  s.window.y, s.window.width, s.window.height, s.holes.x, s.holes.y,
                                  s.holeRadius, s.segments, s.spokes, s.rim, s.hub, s.taper);
    key += fmt::format(" {} {} {}", s.facets, s.relief, s.coins);
    // Centres enter in list order, so the same holes listed in another order make another key.
    // Order does count: where two holes collide, the generator keeps the earlier one.
    for (const platform::Vec2& c : s.holeCentres)
        key += fmt::format(" ({},{})", c.x, c.y);
    return key;
}

// Takes size as it stands, because a zero means something different for each prop. The fallbacks
// for CashStack and GoldBar are repeated in Dress and must stay equal to those there, or the band
// and the stamp would no longer fit their piece.
platform::MeshPtr GenerateProp(const ShapeMesh& s) {
    const platform::Vec3& z = s.size;
    switch (s.shape) {
        case ShapeKind::CashStack:
            return Shapes::CashStack(Or(z.x, 0.66f), Or(z.y, 0.3f), Or(z.z, 0.12f));
        case ShapeKind::GoldBar:
            return Shapes::GoldBar(Or(z.x, 0.5f), Or(z.y, 0.22f), Or(z.z, 0.12f), s.taper);
        case ShapeKind::Gem:
            return Shapes::Gem(Or(z.x, 0.15f), Or(z.y, 0.2f), s.facets);
        case ShapeKind::JewelleryBox:
            return Shapes::JewelleryBox(Or(z.x, 0.4f), Or(z.y, 0.3f), Or(z.z, 0.25f));
        case ShapeKind::Statue:
            return Shapes::Statue(Or(z.y, 1.f));
        case ShapeKind::CoinPile:
            return Shapes::CoinPile(Or(z.x, 0.06f), s.coins);
        default:
            break;
    }
    return Shapes::GoldBar();
}

// The first test relies on the order of ShapeKind: kinds from CashStack on are props. A new
// breakable kind therefore has to go before CashStack, and the numbers in EnumNames have to
// follow.
platform::MeshPtr Generate(const ShapeMesh& s) {
    if (s.shape >= ShapeKind::CashStack) return GenerateProp(s);
    const platform::Vec3 z(Or(s.size.x, 2.f), Or(s.size.y, 2.f), Or(s.size.z, 0.2f));
    switch (s.shape) {
        case ShapeKind::Slab:
            return Shapes::Slab(z.x, z.y, z.z, s.bevel);
        case ShapeKind::Frame:
            return Shapes::Frame(z.x, z.y, s.border, z.z);
        case ShapeKind::Grille: {
            GrilleShape g;
            g.width = z.x;
            g.height = z.y;
            g.depth = z.z;
            g.verticalBars = s.bars.x;
            g.horizontalBars = s.bars.y;
            g.barThickness = s.barThickness;
            g.border = s.border;
            return Shapes::Grille(g);
        }
        case ShapeKind::DoorWithWindow:
            return Shapes::DoorWithWindow(z.x, z.y, z.z, s.window);
        case ShapeKind::VaultDoor: {
            VaultDoorShape v;
            // Width is the diameter here, so the fallback of 2 gives a radius of 1. The height is
            // not used, since the door is round.
            v.radius = z.x / 2;
            v.depth = z.z;
            v.segments = s.segments;
            v.rimWidth = s.rim;
            v.hubRadius = s.hub;
            v.spokes = s.spokes;
            v.relief = s.relief;
            return Shapes::VaultDoor(v);
        }
        case ShapeKind::BoltPanel:
            // The segments field is not passed to the two hole panels; they use the count their
            // generators default to.
            return Shapes::BoltPanel(z.x, z.y, z.z, s.holes.x, s.holes.y, s.holeRadius);
        case ShapeKind::PanelWithHoles:
            return Shapes::PanelWithHoles(z.x, z.y, z.z, s.holeCentres, s.holeRadius);
        default:
            break;
    }
    return Shapes::Slab(1, 1, 0.1f);
}

}  // namespace

platform::MeshPtr ShapeMesh::Make() const {
    // Meshes live as long as the program: levels come and go, their shapes
    // repeat, and a mesh is small next to the cubes made from it.
    static std::map<std::string, platform::MeshPtr> cache;
    // Built before the lookup and used again for the insert. Since a hit skips the generator,
    // messages about measures out of range appear when a shape is first made, under the path of
    // that first object.
    const std::string key = Key(*this);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Bounded all the same, for files that make ever new shapes; meshes in
    // use live on in their filters.
    if (cache.size() >= 4096) cache.clear();
    platform::MeshPtr mesh = Generate(*this);
    cache.emplace(key, mesh);
    return mesh;
}

// Adds a MeshFilter if the object has none, so a level file need not list one. The mesh is set
// before Dress runs, and both happen while the object's path is registered for log messages.
void ShapeMesh::Awake() {
    auto* filter = gameObject().GetComponent<platform::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<platform::MeshFilter>();
    // Measures the generator has to fit to each other are logged with the
    // object they belong to ("Level03/Stage1/Wall").
    std::string path = gameObject().name();
    // Climbs to the root and puts each parent's name in front, so the path reads from the root
    // down to this object.
    for (platform::Transform* t = transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    // Must stay in scope until the end of Awake: its destructor takes the path away again, and
    // Make and Dress both run generators that may log.
    ShapeOwner owner(std::move(path));
    filter->SetSharedMesh(Make());
    Dress();
}

// Picks name, material and generator for the second part, and returns early for kinds without one.
// The part is built in the same space as the main mesh, so it needs no offset of its own.
void ShapeMesh::Dress() {
    const char* name = nullptr;
    const char* material = nullptr;
    const platform::Vec3& z = size;
    std::function<platform::MeshPtr()> make;
    if (shape == ShapeKind::CashStack) {
        name = "Band";
        material = "Cash Band";
        // Captures copies of the measures and is called below only if the part is not cached yet.
        make = [z] { return Shapes::CashBand(Or(z.x, 0.66f), Or(z.y, 0.3f), Or(z.z, 0.12f)); };
    } else if (shape == ShapeKind::GoldBar) {
        name = "Stamp";
        material = "Gold Stamp";
        const float t = taper;
        make = [z, t] {
            return Shapes::GoldStamp(Or(z.x, 0.5f), Or(z.y, 0.22f), Or(z.z, 0.12f), t);
        };
    } else {
        return;
    }
    // A copy of a dressed piece brings its part along.
    if (transform().Find(name)) return;
    static std::map<std::string, platform::MeshPtr> parts;
    // The part's name sets its key apart from the plain shape key. The taper is in the key
    // already, so bars with different slopes get their own stamps.
    const std::string key = Key(*this) + name;
    auto it = parts.find(key);
    if (it == parts.end()) {
        if (parts.size() >= 1024) parts.clear();
        // Takes the iterator from the insert, since the old one points at the end and a clear may
        // have come in between.
        it = parts.emplace(key, make()).first;
    }
    platform::GameObject* part = platform::Engine::Get().CreateObject(name, &transform());
    part->SetLayer(gameObject().layer());
    // The part follows the layer of its piece, and its local transform is set to identity because
    // the generator has already placed it relative to the piece's origin.
    part->transform().SetLocalPosition(platform::Vec3(0));
    part->transform().SetLocalRotation(platform::Quat(1, 0, 0, 0));
    part->transform().SetLocalScale(platform::Vec3(1));
    part->AddComponent<platform::MeshFilter>()->SetSharedMesh(it->second);
    auto* renderer = part->AddComponent<platform::MeshRenderer>();
    // If no material of that name is found, the part borrows the piece's own; without a renderer
    // on the piece, it is given a null material.
    platform::MaterialPtr m = platform::Assets::FindMaterial(material);
    if (!m)
        if (auto* own = gameObject().GetComponent<platform::MeshRenderer>())
            m = own->sharedMaterial();
    renderer->SetSharedMaterial(m);
}

}  // namespace Content
