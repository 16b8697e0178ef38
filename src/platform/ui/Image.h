#pragma once
// A picture (or a plain colour) filling its rectangle: stretched, nine-sliced
// around a border, or filled part way (a progress bar or a radial timer).
#include <memory>

#include "platform/render/Assets.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

enum class ImageType { Simple, Sliced, Filled };
// Horizontal: origin 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial360: the sweep starts at 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial360 };

}  // namespace platform::ui

template <>
struct platform::EnumNames<platform::ui::ImageType> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}};
    }
};
template <>
struct platform::EnumNames<platform::ui::FillMethod> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};
    }
};

namespace platform::ui {

class Image : public Graphic {
    BREAKIN_COMPONENT(Image)
public:
    std::shared_ptr<Sprite> sprite;           // null: a plain rectangle of the colour
    ImageType imageType = ImageType::Simple;  // "type" names the component in files
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;  // 0 to 1
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sliced: left, bottom, right, top, in picture pixels.
    Vec4 border{0};
    float pixelsPerUnitMultiplier = 1;

    static void Fields(FieldTable<Image>& t) {
        AddGraphicFields(t);
        t.Add("sprite", &Image::sprite)
            .Add("imageType", &Image::imageType)
            .Add("fillMethod", &Image::fillMethod)
            .Add("fillOrigin", &Image::fillOrigin)
            .Add("fillAmount", &Image::fillAmount)
            .Add("fillClockwise", &Image::fillClockwise)
            .Add("preserveAspect", &Image::preserveAspect)
            .Add("border", &Image::border)
            .Add("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
    }

    PicturePtr picture() const { return sprite ? sprite->picture : nullptr; }
    // Shows a picture (wrapped in a sprite of its own).
    void SetPicture(PicturePtr picture);

    void Populate(UiMesh& mesh) override;

    // The rectangle the picture covers once its aspect is kept.
    static Rect FitAspect(const Rect& r, Vec2 pivot, float pictureAspect);
};

}  // namespace platform::ui
