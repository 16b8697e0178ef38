/*
 * Appends quads to interface meshes and makes sure that a graphic's object has a rectangle, from
 * Awake onwards.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace platform::ui {

void UiMesh::AddQuad(const Rect& r, Vec2 uv0, Vec2 uv1, const Color& c) {
    // Indices start at the current vertex count, so a quad can follow others in the same mesh. Its
    // two triangles share the diagonal from the minimum to the maximum corner.
    const uint32_t b = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{r.xMin(), r.yMin()}, {uv0.x, uv0.y}, c});
    vertices.push_back({{r.xMax(), r.yMin()}, {uv1.x, uv0.y}, c});
    vertices.push_back({{r.xMax(), r.yMax()}, {uv1.x, uv1.y}, c});
    vertices.push_back({{r.xMin(), r.yMax()}, {uv0.x, uv1.y}, c});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(b + i);
}

RectTransform& Graphic::rectTransform() {
    return RequireRect(gameObject());
}

void Graphic::Awake() {
    RequireRect(gameObject());
}

}  // namespace platform::ui
