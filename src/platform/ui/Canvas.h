#pragma once
// The root of an interface tree, drawn over the 3D view in window pixels.
// Its rectangle covers the window; with ScaleWithScreenSize the units inside
// are those of a reference resolution, so a layout made for 540x960 looks
// the same at any window size. Canvases with a higher sorting order draw on
// top and are hit first; equal orders go by the order they were enabled.
// A canvas under another canvas is laid out and drawn as part of it.
#include <vector>

#include "platform/core/GameObject.h"

namespace platform::ui {

class RectTransform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

}  // namespace platform::ui

template <>
struct platform::EnumNames<platform::ui::CanvasScaleMode> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
    }
};
template <>
struct platform::EnumNames<platform::ui::ScreenMatchMode> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}};
    }
};

namespace platform::ui {

class Canvas : public Component {
    BREAKIN_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1;  // ConstantPixelSize
    Vec2 referenceResolution{540, 960};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 width, 1 height, between: a blend

    static void Fields(FieldTable<Canvas>& t) {
        t.Add("sortingOrder", &Canvas::sortingOrder)
            .Add("scaleMode", &Canvas::scaleMode)
            .Add("scaleFactor", &Canvas::scaleFactor)
            .Add("referenceResolution", &Canvas::referenceResolution)
            .Add("screenMatchMode", &Canvas::screenMatchMode)
            .Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    }

    // No enabled canvas above it.
    bool isRootCanvas() const;
    // Window pixels per canvas unit at the current window size.
    float ComputeScaleFactor() const;
    // The canvas rectangle in canvas units.
    Vec2 canvasSize() const;
    RectTransform& rectTransform();

    // Enabled root canvases, bottom first (the order they draw in).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RectTransform;
    void ApplyRoot(RectTransform& rt);
    void Bind();
    void Unbind();
    uint64_t enableOrder_ = 0;
};

}  // namespace platform::ui
