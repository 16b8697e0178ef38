/*
 * Drives the interface with scripted mouse and touch input and checks which objects react. Build
 * lays out a row with two buttons and counts their clicks in a Scene; the tests then schedule
 * input for the current frame number and run frames so that it is delivered. The results are read
 * from click counters, a log filled by EventTrigger listeners, the button's tint and scale, or the
 * draw list. Input has no effect until Frames or Click runs, so every expectation comes after one
 * of them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"

using namespace platform;
using namespace platform::ui;

namespace {

// The click listeners hold a reference to this object, so it must stay in place for as long as its
// buttons can be clicked.
struct Scene {
    GameObject* canvas = nullptr;
    GameObject* row = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    int clicksA = 0, clicksB = 0;
};

}  // namespace

class Events : public UiTest {
protected:
    // Row (the lower strip) holding button A (50..150) with an icon
    // (120..140) and button B (250..350), all 50..150 high.
    void Build(Scene& s) {
        s.canvas = &MakeCanvas()->gameObject();
        // The row is 540 x 200 around (270, 100), so its lower-left corner is the screen origin
        // and positions inside it equal screen positions. It has no image of its own; its children
        // provide the area that can be hit.
        s.row = &MakeRect("Row", s.canvas, {0, 0}, {0, 0}, {270, 100}, {540, 200})->gameObject();
        auto makeButton = [&](const char* name, Vec2 centre) {
            Image* img = MakeImage(name, s.row, centre, {100, 100});
            return img->gameObject().AddComponent<Button>();
        };
        s.a = makeButton("A", {100, 100});
        s.b = makeButton("B", {300, 100});
        // The position counts from A's lower-left corner at (50, 50), so the icon's centre is at
        // (130, 130) on screen. It carries no button, so a tap on it has to reach A through the
        // parent.
        MakeImage("Icon", &s.a->gameObject(), {80, 80}, {20, 20});
        s.a->AddListener([&s] { ++s.clicksA; });
        s.b->AddListener([&s] { ++s.clicksB; });
    }
};

TEST_F(Events, ButtonsClickOnReleaseOverTheSameButton) {
    using Script = std::function<void(ScriptedInputSource&, int frame)>;
    // Scripts receive their starting frame because the input's frame counter keeps running from
    // one case to the next.
    struct Case {
        const char* name;
        std::function<void(Scene&)> setup;
        Script script;
        int clicksA, clicksB;
    };
    auto none = [](Scene&) {};
    const Case cases[] = {
        {"tap on A", none,
         [](auto& in, int f) {
             in.Tap(f, {70, 70});
         },
         1, 0},
        {"tap on A's icon", none,
         [](auto& in, int f) {
             in.Tap(f, {130, 130});
         },
         1, 0},
        {"down on A, up on B", none,
         [](auto& in, int f) {
             in.Drag(f, {70, 70}, {300, 100}, 2);
         },
         0, 0},
        {"down on A, out and back", none,
         [](auto& in, int f) {
             in.PointerDown(f, {70, 70});
             in.PointerMove(f + 1, {300, 100});
             // The release point differs from the press point on purpose: what counts is being
             // over the same button, not the same spot.
             in.PointerMove(f + 2, {110, 100});
             in.PointerUp(f + 3, {110, 100});
         },
         1, 0},
        {"down outside, up on A", none,
         [](auto& in, int f) {
             in.Drag(f, {500, 500}, {100, 100}, 2);
         },
         0, 0},
        {"A not interactable", [](Scene& s) { s.a->interactable = false; },
         [](auto& in, int f) {
             in.Tap(f, {70, 70});
         },
         0, 0},
        {"a group above A not interactable",
         [](Scene& s) { s.row->AddComponent<CanvasGroup>()->interactable = false; },
         [](auto& in, int f) {
             in.Tap(f, {70, 70});
             // The group sits on the row above both buttons, so B must stay silent as well.
             in.Tap(f + 2, {300, 100});
         },
         0, 0},
        {"A hidden", [](Scene& s) { s.a->gameObject().SetActive(false); },
         [](auto& in, int f) {
             in.Tap(f, {70, 70});
             // The second tap shows that hiding A leaves its sibling working.
             in.Tap(f + 2, {300, 100});
         },
         0, 1},
        {"A's button switched off", [](Scene& s) { s.a->SetEnabled(false); },
         [](auto& in, int f) {
             in.Tap(f, {70, 70});
         },
         0, 0},
        {"a finger tap", none,
         [](auto& in, int f) {
             in.At(f, InputEvent::TouchDown(4, {300, 100}));
             in.At(f + 1, InputEvent::TouchUp(4, {300, 100}));
         },
         0, 1},
        {"two taps, two clicks", none,
         [](auto& in, int f) {
             in.Tap(f, {70, 70});
             in.Tap(f + 2, {70, 70});
         },
         2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        Build(s);
        c.setup(s);
        c.script(*input, input->frame());
        Frames(8);
        EXPECT_EQ(s.clicksA, c.clicksA);
        EXPECT_EQ(s.clicksB, c.clicksB);
        // The canvas goes at once, before s leaves scope, because the listeners refer to its
        // counters. It also keeps old buttons from lying under those of the next case, which have
        // the same positions.
        engine().DestroyImmediate(s.canvas);
        Frames(1);
    }
}

TEST_F(Events, HookRunsTheNamedMethodThenListeners) {
    Scene s;
    Build(s);
    GameObject* target = engine().CreateObject("Target");
    // The method is bound by name with its argument, so the result is asserted: without a binding
    // the checks below would mean nothing.
    ASSERT_TRUE(s.a->onClick.Add(target, "SetActive", false));
    bool targetWasOffInListener = false;
    // Recording the target's state inside the listener proves the order; checking it after the
    // click would only prove that both ran.
    s.a->AddListener([&] { targetWasOffInListener = !target->activeSelf(); });
    Click({70, 70});
    EXPECT_FALSE(target->activeSelf());
    EXPECT_TRUE(targetWasOffInListener);
    EXPECT_EQ(s.clicksA, 1);

    // A listener that destroys the button mid-click does not upset the rest.
    int after = 0;
    // The destroying listener is added before the counting one, so the count reaches 1 only if the
    // remaining listeners still run.
    s.a->AddListener([&] { engine().Destroy(&s.a->gameObject()); });
    s.a->AddListener([&] { ++after; });
    Click({70, 70});
    EXPECT_EQ(after, 1);
    // The button is gone by now, so a click at the same place must leave the count at 1.
    Click({70, 70});
    EXPECT_EQ(after, 1);
}

TEST_F(Events, EnterExitDownUpClickReachTheRightObjects) {
    Scene s;
    Build(s);
    std::vector<std::string> log;
    // The listeners outlive this call, so they copy the object's name and the event word; only the
    // log, which belongs to the test body, is held by reference.
    auto trigger = [&](GameObject* go) {
        auto* t = go->AddComponent<EventTrigger>();
        const std::string n = go->name();
        const std::pair<PointerEventType, const char*> kinds[] = {
            {PointerEventType::PointerEnter, "enter"},
            {PointerEventType::PointerExit, "exit"},
            {PointerEventType::PointerDown, "down"},
            {PointerEventType::PointerUp, "up"},
            {PointerEventType::PointerClick, "click"}};
        for (auto [k, word] : kinds)
            t->AddListener(k, [&log, n, w = std::string(word)](const PointerEventData&) {
                log.push_back(n + ":" + w);
            });
    };
    trigger(s.row);
    GameObject* c = &MakeImage("C", s.row, {450, 100}, {100, 100})->gameObject();
    trigger(c);

    // Clears the log, schedules one event for the frame about to run and returns a copy of what
    // that frame logged, so each expectation sees a single step.
    auto step = [&](std::function<void(int)> f) {
        log.clear();
        f(input->frame());
        Frames(1);
        return log;
    };
    using L = std::vector<std::string>;
    // The pointer is over A, yet the row above it is entered too. A has no trigger, so only the
    // row appears in the log.
    EXPECT_EQ(step([&](int f) { input->PointerMove(f, {100, 100}); }), (L{"Row:enter"}));
    EXPECT_TRUE(s.a->isPointerInside());
    // Moving from A to C stays within the row, so the row gets neither an exit nor a second enter.
    EXPECT_EQ(step([&](int f) { input->PointerMove(f, {450, 100}); }), (L{"C:enter"}));
    EXPECT_FALSE(s.a->isPointerInside());
    // C handles the press itself, so the row's trigger, which also listens for it, must not see
    // it.
    EXPECT_EQ(step([&](int f) { input->PointerDown(f, {450, 100}); }), (L{"C:down"}));
    EXPECT_EQ(step([&](int f) { input->PointerUp(f, {450, 100}); }), (L{"C:up", "C:click"}));
    // The button takes its own press: nothing reaches the row's trigger.
    EXPECT_EQ(step([&](int f) { input->PointerDown(f, {100, 100}); }), (L{"C:exit"}));
    EXPECT_TRUE(s.a->isPointerDown());
    EXPECT_EQ(step([&](int f) { input->PointerUp(f, {100, 100}); }), (L{}));
    EXPECT_EQ(s.clicksA, 1);
    // The row ends at y = 200, so this point is outside it.
    EXPECT_EQ(step([&](int f) { input->PointerMove(f, {100, 500}); }), (L{"Row:exit"}));

    // A finger hovers only while it touches.
    EXPECT_EQ(step([&](int f) {
                  input->At(f, InputEvent::TouchDown(1, {450, 100}));
              }),
              (L{"C:enter", "Row:enter", "C:down"}));
    // Lifting the finger delivers the click first and then the exits, from the inner object
    // outwards.
    EXPECT_EQ(step([&](int f) {
                  input->At(f, InputEvent::TouchUp(1, {450, 100}));
              }),
              (L{"C:up", "C:click", "C:exit", "Row:exit"}));
}

TEST_F(Events, ButtonTintFollowsItsStateOnRealTime) {
    Scene s;
    Build(s);
    Image* img = s.a->gameObject().GetComponent<Image>();
    Time::SetTimeScale(0);  // paused: the interface still answers
    struct Step {
        const char* name;
        std::function<void(int)> act;
        Color want;
    };
    // The steps build on one another: the release expects the highlight because the pointer is
    // still over A.
    const Step steps[] = {
        {"normal", [](int) {}, s.a->normalColor},
        {"hover",
         [&](int f) {
             input->PointerMove(f, {70, 70});
         },
         s.a->highlightedColor},
        {"press",
         [&](int f) {
             input->PointerDown(f, {70, 70});
         },
         s.a->pressedColor},
        {"release",
         [&](int f) {
             input->PointerUp(f, {70, 70});
         },
         s.a->highlightedColor},
        {"disabled", [&](int) { s.a->interactable = false; }, s.a->disabledColor},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        const Color before = img->tint;
        st.act(input->frame());
        Frames(1);
        // One frame is about a sixth of the fade, so the tint must have left the old colour
        // without reaching the new one. A step that begins at its wanted colour has no fade to
        // observe.
        if (before != st.want) {  // it fades rather than jumps
            EXPECT_NE(img->tint, st.want);
            EXPECT_NE(img->tint, before);
        }
        Frames(10);  // 0.1 s fade at 60 frames a second
        EXPECT_EQ(img->tint, st.want);
    }
}

TEST_F(Events, PressPunchShrinksTheDrawingOnly) {
    Scene s;
    Build(s);
    s.a->pressedScale = 0.9f;
    input->PointerDown(input->frame(), {70, 70});
    Frames(30);
    EXPECT_FLOAT_EQ(s.a->visualScale(), 0.9f);
    UI::BuildDrawList(UI::drawList());
    // The first quad drawn for A is its image: 100 wide, shrunk about its centre.
    const auto& v = UI::drawList().vertices;
    bool found = false;
    // Quads are four vertices apart. A spans 50 to 150, and 0.9 of its width around x = 100 is 55
    // to 145.
    for (size_t i = 0; i + 3 < v.size(); i += 4)
        if (std::abs(v[i].x - 55) < 0.01f && std::abs(v[i + 1].x - 145) < 0.01f) found = true;
    EXPECT_TRUE(found);
    // x = 52 lies within A's full rectangle but outside the shrunken drawing, so it tells the two
    // apart.
    EXPECT_EQ(UI::Raycast({52, 70})->name(), "A");  // the hit area stays
    input->PointerUp(input->frame(), {70, 70});
    Frames(30);
    EXPECT_FLOAT_EQ(s.a->visualScale(), 1.f);
}
