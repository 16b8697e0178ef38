#pragma once
// Base of everything the canvas draws (images, texts). A graphic builds its
// triangles in its rectangle's local space; the canvas places them on the
// screen, multiplies in the tint and the canvas groups' alpha, and clips
// them to the masks above.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Picture.h"

namespace platform::ui {

class RectTransform;

struct UiVertex {
    Vec2 position{0};  // local space of the graphic's rectangle
    Vec2 uv{0};
    Color color;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    PicturePtr picture;  // null: plain white

    void Clear() {
        vertices.clear();
        indices.clear();
        picture.reset();
    }
    void AddQuad(const Rect& r, Vec2 uv0, Vec2 uv1, const Color& c);
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied into the colour when drawn; buttons fade it between states.
    Color tint = Color::White();

    RectTransform& rectTransform();
    // Appends this frame's triangles (the mesh is cleared by the caller).
    virtual void Populate(UiMesh& mesh) = 0;

    void Awake() override;

protected:
    template <class T>
    static void AddGraphicFields(FieldTable<T>& t) {
        t.Add("color", &Graphic::color).Add("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace platform::ui
