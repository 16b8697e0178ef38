#pragma once
// The interface overlay handed to the renderer each frame. The canvas fills a
// draw list with triangles in window pixels ((0,0) is the bottom-left corner,
// y up, same pixels as Screen::width()/height()); the renderer draws the list
// named by DrawList2D::Current() last, over the 3D view, with alpha blending
// (source alpha, one minus source alpha), no depth test and no culling.
//
// Commands are drawn in order. A command draws `indexCount` indices starting
// at `indexOffset`; indices are absolute into `vertices`. A null picture
// samples white, so flat shapes need no texture. With `clip` set, pixels
// outside `clipRect` (window pixels, bottom-left origin) are discarded.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Picture.h"

namespace platform {

struct UIVertex {
    float x = 0, y = 0;                          // window pixels, bottom-left origin
    float u = 0, v = 0;                          // picture coordinates, (0,0) = first row in memory
    uint8_t r = 255, g = 255, b = 255, a = 255;  // straight (not premultiplied) alpha
};

struct DrawCmd2D {
    PicturePtr picture;  // null: plain white
    bool clip = false;
    Rect clipRect;
    uint32_t indexOffset = 0;
    uint32_t indexCount = 0;
};

class DrawList2D {
public:
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCmd2D> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        pending_ = nullptr;
    }
    // Puts the building off until the list is read (Current(), or its
    // owner's accessor calls Refresh): a renderer that draws nothing has no
    // need of it.
    void BuildWhenRead(void (*build)(DrawList2D&)) { pending_ = build; }
    void Refresh() {
        if (auto* build = pending_) {
            pending_ = nullptr;
            build(*this);
        }
    }
    bool Empty() const { return indices.empty(); }

    // Appends triangles; `idx` are relative to `verts`. Joins the previous
    // command when picture and clip match so a canvas costs few draw calls.
    void AddTriangles(const PicturePtr& picture, const UIVertex* verts, size_t vertCount,
                      const uint32_t* idx, size_t idxCount, const Rect* clipRect = nullptr) {
        if (vertCount == 0 || idxCount == 0) return;
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), verts, verts + vertCount);
        const uint32_t first = static_cast<uint32_t>(indices.size());
        for (size_t i = 0; i < idxCount; ++i)
            indices.push_back(base + idx[i]);
        const bool clip = clipRect != nullptr;
        if (!commands.empty()) {
            DrawCmd2D& last = commands.back();
            if (last.picture == picture && last.clip == clip &&
                (!clip || last.clipRect == *clipRect) &&
                last.indexOffset + last.indexCount == first) {
                last.indexCount += static_cast<uint32_t>(idxCount);
                return;
            }
        }
        DrawCmd2D cmd;
        cmd.picture = picture;
        cmd.clip = clip;
        if (clip) cmd.clipRect = *clipRect;
        cmd.indexOffset = first;
        cmd.indexCount = static_cast<uint32_t>(idxCount);
        commands.push_back(std::move(cmd));
    }

    // Axis-aligned quad from `r` (window pixels) with picture coordinates
    // uv0 (bottom-left) to uv1 (top-right).
    void AddQuad(const PicturePtr& picture, const Rect& r, Color c, Vec2 uv0 = {0, 0},
                 Vec2 uv1 = {1, 1}, const Rect* clipRect = nullptr) {
        const uint8_t cr = ToByte(c.r), cg = ToByte(c.g), cb = ToByte(c.b), ca = ToByte(c.a);
        const UIVertex v[4] = {
            {r.xMin(), r.yMin(), uv0.x, uv0.y, cr, cg, cb, ca},
            {r.xMax(), r.yMin(), uv1.x, uv0.y, cr, cg, cb, ca},
            {r.xMax(), r.yMax(), uv1.x, uv1.y, cr, cg, cb, ca},
            {r.xMin(), r.yMax(), uv0.x, uv1.y, cr, cg, cb, ca},
        };
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        AddTriangles(picture, v, 4, idx, 6, clipRect);
    }

    static uint8_t ToByte(float f) {
        f = f < 0.f ? 0.f : (f > 1.f ? 1.f : f);
        return static_cast<uint8_t>(f * 255.f + 0.5f);
    }

    // The list the renderer overlays this frame; null draws no interface.
    // The owner keeps it alive while it is current.
    static DrawList2D* Current() {
        if (current_) current_->Refresh();
        return current_;
    }
    static void SetCurrent(DrawList2D* list) { current_ = list; }

private:
    void (*pending_)(DrawList2D&) = nullptr;
    static inline DrawList2D* current_ = nullptr;
};

}  // namespace platform
