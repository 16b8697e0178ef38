#pragma once
// Shared assets by name, so scene files can name meshes, materials, pictures
// and sprites. Registering a name again replaces the entry. The primitive
// meshes ("Cube", "Quad", "Sphere", "Cylinder") are always found.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Picture.h"

namespace platform {

class Mesh;
class Material;
struct Sprite;

class Assets {
public:
    static void AddMesh(const std::shared_ptr<Mesh>& mesh);  // under mesh->name()
    static std::shared_ptr<Mesh> FindMesh(const std::string& name);
    static void AddMaterial(const std::shared_ptr<Material>& material);
    static std::shared_ptr<Material> FindMaterial(const std::string& name);
    static void AddPicture(const PicturePtr& picture);  // under picture->name
    static PicturePtr FindPicture(const std::string& name);
    static void AddSprite(const std::shared_ptr<Sprite>& sprite);
    // A registered sprite, else one made (and kept) from the picture of that name.
    static std::shared_ptr<Sprite> FindSprite(const std::string& name);
    // Forgets everything registered (the primitives stay findable).
    static void Clear();
};

// A picture drawn on a quad in the world (SpriteRenderer).
struct Sprite {
    std::string name;
    PicturePtr picture;
    float pixelsPerUnit = 100.f;
    float pivotX = 0.5f, pivotY = 0.5f;  // 0-1 across the picture
    // The part of the picture it shows (0-1, from the bottom-left), so many
    // sprites can share one atlas and draw in one call.
    Rect uvRect{0, 0, 1, 1};
    float pixelWidth() const { return picture ? picture->width * uvRect.width : 0.f; }
    float pixelHeight() const { return picture ? picture->height * uvRect.height : 0.f; }

    const std::string& AssetName() const { return name; }
    static std::shared_ptr<Sprite> FindAsset(const std::string& n) { return Assets::FindSprite(n); }
    static std::shared_ptr<Sprite> Create(PicturePtr picture, float pixelsPerUnit = 100.f);
};

}  // namespace platform
