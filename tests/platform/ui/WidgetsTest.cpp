/*
 * Drives a slider and a scrollbar with simulated taps and drags, then compares the resulting value
 * with the anchors or screen rectangle of the parts they move. The tracks are 200 long, so a press
 * position turns into a fraction of the track that can be checked by hand. Input is given a
 * starting frame and takes effect while frames run, so frames are run between a gesture and its
 * checks. Fields written directly also need a frame before the handle shows them.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"

using namespace platform;
using namespace platform::ui;

class Widgets : public UiTest {
protected:
    // A track 200 long and 20 thick centred at (270,480), with stretched
    // fill and handle areas as a slider expects.
    Slider* MakeSlider(Direction d) {
        // Axis 1 is the vertical one, and it swaps both the track's size and the side on which the
        // handle has its thickness.
        const bool vertical = AxisOf(d) == 1;
        GameObject* canvas = &MakeCanvas()->gameObject();
        Vec2 size = vertical ? Vec2(20, 200) : Vec2(200, 20);
        Image* track = MakeImage("Slider", canvas, {270, 480}, size);
        auto* s = track->gameObject().AddComponent<Slider>();
        s->direction = d;
        GameObject* fillArea =
            &MakeRect("FillArea", &track->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0})
                 ->gameObject();
        // Anchors from 0 to 1 with no extra size make the fill exactly as large as its anchor
        // range, so moving the anchors is enough to show a value.
        s->fillRect = MakeRect("Fill", fillArea, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        s->fillRect->gameObject().AddComponent<Image>();
        GameObject* handleArea =
            &MakeRect("HandleArea", &track->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0})
                 ->gameObject();
        // The 20 units lie along the track and the 0 across it. Once both anchors on the axis meet
        // at one point the handle is 20 long there, while across the track it stays stretched to
        // full thickness.
        s->handleRect = MakeRect("Handle", handleArea, {0, 0}, {1, 1}, {0, 0},
                                 vertical ? Vec2(0, 20) : Vec2(20, 0));
        return s;
    }
};

// The fraction is the press distance divided by 200, turned round for the reversed directions.
// With whole numbers, 66 / 200 of 0..10 is 3.3, which rounds to 3, and the anchors follow the
// rounded value at 0.3. For top to bottom, 150 up the track leaves a quarter of the range, 25, and
// the fill hangs from 0.75 to 1.
TEST_F(Widgets, SliderMapsThePressToAValue) {
    struct Case {
        const char* name;
        Direction dir;
        float min, max;
        bool whole;
        float along;  // press position along the track, 0 at its start on screen
        float value;
        Vec2 fillMin, fillMax;  // anchors along the axis
        float handle;
    };
    using D = Direction;
    const Case cases[] = {
        {"quarter", D::LeftToRight, 0, 1, false, 50, 0.25f, {0, 0}, {0.25f, 1}, 0.25f},
        {"whole numbers round", D::LeftToRight, 0, 10, true, 66, 3, {0, 0}, {0.3f, 1}, 0.3f},
        {"right to left", D::RightToLeft, 0, 1, false, 50, 0.75f, {0.25f, 0}, {1, 1}, 0.25f},
        {"negative range", D::LeftToRight, -5, 5, false, 150, 2.5f, {0, 0}, {0.75f, 1}, 0.75f},
        {"at the start", D::LeftToRight, 10, 20, false, 0, 10, {0, 0}, {0, 1}, 0},
        {"bottom to top", D::BottomToTop, 0, 1, false, 150, 0.75f, {0, 0}, {1, 0.75f}, 0.75f},
        {"top to bottom", D::TopToBottom, 0, 100, false, 150, 25, {0, 0.75f}, {1, 1}, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slider* s = MakeSlider(c.dir);
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        std::vector<float> changes;
        s->AddListener([&](float v) { changes.push_back(v); });
        // The track starts at 270 - 100 = 170 on screen when horizontal and at 480 - 100 = 380
        // when vertical.
        const Vec2 at = AxisOf(c.dir) == 0 ? Vec2(170 + c.along, 480) : Vec2(270, 380 + c.along);
        input->Tap(input->frame(), at);
        Frames(2);
        EXPECT_NEAR(s->GetValue(), c.value, 1e-4f);
        const int axis = AxisOf(c.dir);
        EXPECT_NEAR(s->fillRect->anchorMin()[axis], c.fillMin[axis], 1e-4f);
        EXPECT_NEAR(s->fillRect->anchorMax()[axis], c.fillMax[axis], 1e-4f);
        EXPECT_NEAR(s->handleRect->anchorMin()[axis], c.handle, 1e-4f);
        EXPECT_NEAR(s->handleRect->anchorMax()[axis], c.handle, 1e-4f);
        // Notified once, unless the press left the value where it was.
        EXPECT_EQ(changes.size(), c.value == c.min ? 0u : 1u);
        // Each case puts its slider at the same place, so the whole canvas goes before the next
        // one is built. This also removes the listener before the vector it refers to leaves
        // scope.
        engine().DestroyImmediate(&s->transform().root()->gameObject());
        Frames(1);
    }
}

TEST_F(Widgets, SliderValueChangesAndDrags) {
    Slider* s = MakeSlider(Direction::LeftToRight);
    s->maxValue = 4;
    s->wholeNumbers = true;
    int notified = 0;
    s->AddListener([&](float) { ++notified; });

    s->SetValue(2.6f);
    EXPECT_EQ(s->GetValue(), 3);
    s->SetValue(3.2f);  // rounds to the same value: no notice
    s->SetValueWithoutNotify(1);
    s->SetValue(99);  // clamped
    EXPECT_EQ(s->GetValue(), 4);
    // The two notices are the change to 3 from 2.6 and the change to 4 from 99; the silent write
    // to 1 adds none.
    EXPECT_EQ(notified, 2);
    EXPECT_NEAR(s->fillRect->anchorMax().x, 1, 1e-6f);

    // A value written straight into the field shows in the next frame.
    s->value = 1;
    Frames(1);
    EXPECT_NEAR(s->handleRect->anchorMin().x, 0.25f, 1e-6f);

    // Dragging follows the pointer past the ends of the track.
    s->wholeNumbers = false;
    // The press at 220 is 50 / 200 of 0..4, which is the present value 1, so a value above 1
    // proves that the movement counted. The end at 500 lies beyond the track's end at 370 and
    // gives the maximum.
    input->Drag(input->frame(), {220, 480}, {500, 480}, 4);
    Frames(3);
    EXPECT_GT(s->GetValue(), 1);
    Frames(3);
    EXPECT_EQ(s->GetValue(), 4);

    s->interactable = false;
    // On an interactable slider this press would give 10 / 200 of 4, which is 0.2.
    input->Tap(input->frame(), {180, 480});
    Frames(2);
    EXPECT_EQ(s->GetValue(), 4);
}

TEST_F(Widgets, ScrollbarHandleFollowsTheGrab) {
    GameObject* canvas = &MakeCanvas()->gameObject();
    Image* track = MakeImage("Bar", canvas, {270, 480}, {200, 20});
    auto* bar = track->gameObject().AddComponent<Scrollbar>();
    GameObject* area =
        &MakeRect("Area", &track->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject();
    Image* handle = MakeImage("Handle", area, {0, 0}, {0, 0});
    // The handle has no size of its own, so its rectangle is whatever part of the area its anchors
    // span.
    handle->rectTransform().SetAnchors({0, 0}, {1, 1});
    bar->handleRect = &handle->rectTransform();
    bar->size = 0.2f;
    // Lies outside the 0..1 range of values, so a listener that was not called would show.
    float last = -1;
    bar->AddListener([&](float v) { last = v; });
    Frames(1);
    EXPECT_NEAR(handle->rectTransform().ScreenRect().x, 170, 1e-3f);
    EXPECT_NEAR(handle->rectTransform().ScreenRect().width, 40, 1e-3f);

    // Grabbed 10 left of its centre and dragged 100 right: the handle moves 100.
    input->Drag(input->frame(), {180, 480}, {280, 480}, 2);
    Frames(4);
    // A size of 0.2 makes the handle 40 long and leaves 160 of travel, so a move of 100 is 100 /
    // 160. Dividing by the full track of 200 would give the wrong value.
    EXPECT_NEAR(bar->GetValue(), 100.f / 160.f, 1e-4f);
    EXPECT_NEAR(last, 100.f / 160.f, 1e-4f);
    EXPECT_NEAR(handle->rectTransform().ScreenRect().x, 270, 1e-3f);

    // Pressed beside the handle: its centre jumps there.
    input->Tap(input->frame(), {330, 480});
    Frames(2);
    // A centre at 330 puts the left edge at 310, which is 140 from the track's start.
    EXPECT_NEAR(bar->GetValue(), 140.f / 160.f, 1e-4f);

    // With steps the value snaps.
    bar->numberOfSteps = 5;
    input->Tap(input->frame(), {300, 480});
    Frames(2);
    // A centre at 300 puts the left edge at 280, or 110 / 160 = 0.6875. Five steps are 0, 0.25,
    // 0.5, 0.75 and 1, and the nearest is 0.75.
    EXPECT_NEAR(bar->GetValue(), 0.75f, 1e-6f);

    bar->SetSize(2);  // out of range: clamped, the handle fills the track
    Frames(1);
    EXPECT_NEAR(handle->rectTransform().ScreenRect().width, 200, 1e-3f);
}
