/*
 * Loads a menu from scene text, checks that the layout, picture, slider and label came out as
 * written, then copies it and clicks the copy. The picture is registered under its name before
 * loading, because the scene refers to it by that name. The click at the end shows that references
 * inside a copied tree lead to the copy's own objects.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/render/Assets.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProceduralPictures.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace platform::ui;

namespace {
// A value starting with "@" refers to an object by its path, and "#" adds a component on it, as in
// the slider's fillRect. The label covers the whole button but isn't a raycast target, so a click
// on the word goes to the button.
const char* kMenu = R"({
  "name": "UICanvas",
  "components": [{"type": "Canvas", "scaleMode": "ScaleWithScreenSize",
                  "referenceResolution": [270, 480], "sortingOrder": 2}],
  "children": [
    {"name": "Play", "components": [
       {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
        "pivot": [0.5, 0], "anchoredPosition": [0, 50], "sizeDelta": [100, 40]},
       {"type": "Image", "color": "#20a0ffff", "sprite": "menu_button", "imageType": "Sliced",
        "border": [8, 8, 8, 8]},
       {"type": "Button", "pressedScale": 0.95,
        "onClick": [{"target": "@UICanvas/Play/Label", "method": "SetActive", "arg": false}]}],
     "children": [
       {"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "PLAY", "fontSize": 16, "alignment": "MiddleCenter",
           "raycastTarget": false}]}]},
    {"name": "Volume", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
        "anchoredPosition": [0, -10], "sizeDelta": [-20, 10]},
       {"type": "Slider", "fillRect": "@UICanvas/Volume/Fill#RectTransform",
        "direction": "RightToLeft", "value": 0.25}],
     "children": [
       {"name": "Fill", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image"}]}]}
  ]
})";
}  // namespace

TEST_F(UiTest, MenusLoadFromSceneFilesAndCopy) {
    auto pic = ProceduralPictures::RoundedRect(32, 32, 8, Color::White());
    pic->name = "menu_button";
    Assets::AddPicture(pic);

    SceneLoader loader;
    SceneLoadResult r = loader.LoadText(kMenu, "menu.json");
    ASSERT_TRUE(r) << r.error;
    Frames(1);

    // Reference 270x480 in a 540x960 window: every unit is two pixels.
    auto* play = engine().Find("UICanvas/Play")->GetComponent<RectTransform>();
    // The anchor is the middle of the bottom edge, x = 270. A width of 100 * 2 = 200 around it
    // starts at 170, and y is 50 * 2 = 100.
    EXPECT_EQ(play->ScreenRect(), (Rect{170, 100, 200, 80}));
    auto* image = play->gameObject().GetComponent<Image>();
    // Compares pointers: the image must share the registered picture.
    EXPECT_EQ(image->picture(), pic);
    EXPECT_EQ(image->imageType, ImageType::Sliced);
    auto* slider = engine().Find("UICanvas/Volume")->GetComponent<Slider>();
    // Filling from right to left, a value of 0.25 covers the right quarter, so the fill starts at
    // 1 - 0.25. The file says 0, which means the slider has moved the anchor itself.
    EXPECT_EQ(slider->fillRect->anchorMin().x, 0.75f);
    EXPECT_EQ(engine().Find("UICanvas/Play/Label")->GetComponent<Text>()->alignment,
              TextAnchor::MiddleCenter);

    // A copy's hook points into the copy.
    GameObject* copy = engine().Instantiate(*r.root);
    // Both menus cover the same pixels. Order 5 against the original's 2 puts the copy on top, so
    // it receives the click at the button's centre, (170 + 100, 100 + 40).
    copy->GetComponent<Canvas>()->sortingOrder = 5;
    Frames(1);
    Click({270, 140});
    // Searched from the copy's own root, so the original's label can't be found by mistake.
    Transform* copyLabel = copy->transform().Find("Play/Label");
    ASSERT_NE(copyLabel, nullptr);
    EXPECT_FALSE(copyLabel->gameObject().activeSelf());
    EXPECT_TRUE(engine().Find("UICanvas/Play/Label")->activeSelf());
}
