/*
 * Holds shared meshes, materials, pictures and sprites in one process-wide set of tables keyed by
 * name. Adding ignores null and files the asset under the name it has at that moment. Finding
 * gives null for an unknown name, after meshes have tried the built-in primitives and sprites have
 * tried the picture table.
 */
#include "platform/render/Assets.h"

#include <unordered_map>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

namespace {
struct Registry {
    std::unordered_map<std::string, std::shared_ptr<Mesh>> meshes;
    std::unordered_map<std::string, std::shared_ptr<Material>> materials;
    std::unordered_map<std::string, PicturePtr> pictures;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
};
// Built on the first call, so assets can be registered from other static initialisers whatever
// their order.
Registry& R() {
    static Registry r;
    return r;
}
// Uses find rather than operator[], so a miss leaves no empty entry behind.
template <class M>
typename M::mapped_type Lookup(const M& m, const std::string& name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}
}  // namespace

void Assets::AddMesh(const std::shared_ptr<Mesh>& mesh) {
    if (mesh) R().meshes[mesh->name()] = mesh;
}

std::shared_ptr<Mesh> Assets::FindMesh(const std::string& name) {
    // Registered meshes come first, so one added as "Cube" hides the built-in cube until Clear.
    if (auto m = Lookup(R().meshes, name)) return m;
    if (name == "Cube") return Mesh::Cube();
    if (name == "Quad") return Mesh::Quad();
    if (name == "Sphere") return Mesh::Sphere();
    if (name == "Cylinder") return Mesh::Cylinder();
    return nullptr;
}

void Assets::AddMaterial(const std::shared_ptr<Material>& material) {
    if (material) R().materials[material->name()] = material;
}

std::shared_ptr<Material> Assets::FindMaterial(const std::string& name) {
    return Lookup(R().materials, name);
}

void Assets::AddPicture(const PicturePtr& picture) {
    if (picture) R().pictures[picture->name] = picture;
}

PicturePtr Assets::FindPicture(const std::string& name) {
    return Lookup(R().pictures, name);
}

void Assets::AddSprite(const std::shared_ptr<Sprite>& sprite) {
    if (sprite) R().sprites[sprite->name] = sprite;
}

std::shared_ptr<Sprite> Assets::FindSprite(const std::string& name) {
    if (auto s = Lookup(R().sprites, name)) return s;
    auto pic = FindPicture(name);
    if (!pic) return nullptr;
    auto s = Sprite::Create(pic);
    // Kept so that later calls share one sprite; it holds on to this picture even if AddPicture
    // replaces the name.
    R().sprites[name] = s;
    return s;
}

void Assets::Clear() {
    Registry& r = R();
    r.meshes.clear();
    r.materials.clear();
    r.pictures.clear();
    r.sprites.clear();
}

std::shared_ptr<Sprite> Sprite::Create(PicturePtr picture, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // The name has to be read before the move below empties the pointer.
    s->name = picture ? picture->name : std::string();
    s->picture = std::move(picture);
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.f;
    return s;
}

}  // namespace platform
