#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"

using namespace platform;
using namespace platform::ui;

namespace {
std::string NameAt(Vec2 p) {
    GameObject* g = UI::Raycast(p);
    return g ? g->name() : "-";
}
}  // namespace

class HitTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* under = MakeCanvas("Under", -1);
        MakeImage("UnderAll", &under->gameObject(), {270, 480}, {540, 960});

        GameObject* low = &MakeCanvas("Low", 0)->gameObject();
        MakeImage("Back", low, {270, 480}, {540, 960});
        GameObject* panel = &MakeImage("Panel", low, {200, 200}, {200, 200})->gameObject();
        MakeImage("Child", panel, {100, 100}, {100, 100});
        MakeImage("NoTarget", panel, {30, 30}, {40, 40})->raycastTarget = false;
        MakeImage("Hidden", panel, {170, 170}, {40, 40})->gameObject().SetActive(false);
        MakeImage("Disabled", panel, {30, 170}, {40, 40})->SetEnabled(false);
        MakeImage("Later", low, {310, 120}, {40, 40});

        GameObject* group = &MakeRect("Group", low, {0, 0}, {0, 0}, {0, 0}, {0, 0})->gameObject();
        group->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        MakeImage("Ghost", group, {430, 130}, {60, 60});

        RectTransform* mask = MakeRect("Mask", low, {0, 0}, {0, 0}, {430, 330}, {60, 60});
        mask->gameObject().AddComponent<RectMask2D>();
        // The mask's lower-left is (400,300): this covers 380..480 on screen.
        MakeImage("Big", &mask->gameObject(), {30, 30}, {100, 100});

        Image* rotated = MakeImage("Rotated", low, {400, 600}, {200, 20});
        rotated->transform().SetLocalEulerAngles({0, 0, 90});
        MakeImage("Shrunk", low, {100, 600}, {50, 50})->transform().SetLocalScale(Vec3(0));

        GameObject* high = &MakeCanvas("High", 5)->gameObject();
        MakeImage("Top", high, {120, 820}, {40, 40});

        Canvas* off = MakeCanvas("Off", 10);
        MakeImage("OffAll", &off->gameObject(), {270, 480}, {540, 960});
        off->SetEnabled(false);
        Frames(1);
    }
};

TEST_F(HitTest, TopmostElementUnderAPoint) {
    struct Case {
        Vec2 at;
        const char* hit;
    };
    const Case cases[] = {
        {{10, 10}, "Back"},                              // only the background
        {{200, 200}, "Child"},                           // a child over its parent
        {{120, 120}, "Panel"},                           // not a raycast target: the parent below
        {{270, 270}, "Panel"},                           // inactive element
        {{130, 270}, "Panel"},                           // disabled image
        {{295, 120}, "Later"},                           // a later sibling over an earlier one
        {{285, 120}, "Panel"},    {{430, 130}, "Back"},  // its group lets raycasts through
        {{430, 330}, "Big"},                             // inside the mask
        {{470, 370}, "Back"},                            // inside Big but clipped away by the mask
        {{400, 690}, "Rotated"},   // a rotated element covers its turned rectangle
        {{480, 600}, "Back"},      // where it would be unturned
        {{100, 600}, "Back"},      // scaled to nothing
        {{120, 820}, "Top"},       // a higher sorting order wins
        {{299.9f, 200}, "Panel"},  // edges: the left and lower ones belong to it
        {{300, 200}, "Back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(NameAt(c.at), c.hit);
    }
}

TEST_F(HitTest, AllHitsTopFirstAndChangesTakeEffect) {
    std::vector<std::string> names;
    for (GameObject* g : UI::RaycastAll({210, 210}))
        names.push_back(g->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Child", "Panel", "Back", "UnderAll"}));

    // Deactivating a parent removes its whole subtree.
    GameObject* panel = engine().Find("Panel");
    panel->SetActive(false);
    EXPECT_EQ(NameAt({210, 210}), "Back");
    panel->SetActive(true);

    // A group on the parent stops raycasts to its children too.
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(NameAt({210, 210}), "Back");

    // Reordering siblings reorders hits.
    engine().Find("Low/Later")->transform().SetSiblingIndex(0);
    EXPECT_EQ(NameAt({295, 120}), "Back");

    // An enabled canvas above everything takes every point.
    for (Canvas* c : engine().FindObjectsOfType<Canvas>(true))
        if (c->name() == "Off") c->SetEnabled(true);
    EXPECT_EQ(NameAt({10, 10}), "OffAll");
    EXPECT_TRUE(UI::IsScreenPointOverUI({10, 10}));
}

TEST_F(HitTest, PointerOverInterface) {
    // Before the pointer is known nothing is under it.
    EXPECT_FALSE(UI::IsPointerOverUI());
    input->PointerMove(input->frame(), {120, 820});
    Frames(1);
    EXPECT_TRUE(UI::IsPointerOverUI());
    EXPECT_EQ(UI::ElementUnderPointer()->name(), "Top");

    for (Canvas* c : engine().FindObjectsOfType<Canvas>(true))
        c->gameObject().SetActive(false);
    EXPECT_FALSE(UI::IsPointerOverUI());
    EXPECT_EQ(UI::ElementUnderPointer(), nullptr);
}
