// The rope holds its item within reach of the anchor, sags between its ends,
// and lets go when it is cut.
#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/sdk/Rope.h"

namespace {

using namespace platform;

class RopeTest : public EngineTest {
protected:
    void SetUp() override { Layers::Reset(); }

    // Plain pointers to objects that the engine holds; a test that builds several setups destroys
    // them itself.
    struct Setup {
        GameObject* anchor;
        GameObject* item;
        Rope* rope;
    };
    Setup Make(const Vec3& itemAt, float length, const Vec3& push = Vec3(0)) {
        GameObject* anchor = engine().CreateObject("Anchor");
        anchor->transform().SetPosition(Vec3(0, 5, 0));
        GameObject* item = engine().CreateObject("Item");
        item->transform().SetPosition(itemAt);
        item->AddComponent<BoxCollider>();
        auto* rb = item->AddComponent<Rigidbody>();
        GameObject* go = engine().CreateObject("Rope");
        // The object is inactive while the fields are filled in, so whatever the rope does on
        // activation already sees its ends and length.
        go->SetActive(false);
        auto* rope = go->AddComponent<Rope>();
        rope->anchor = anchor;
        rope->item = item;
        rope->length = length;
        go->SetActive(true);
        // VelocityChange ignores mass, so a push of (4, 0, 0) means 4 units per second sideways
        // whatever the body weighs.
        if (push != Vec3(0)) rb->AddForce(push, ForceMode::VelocityChange);
        return {anchor, item, rope};
    }
};

TEST_F(RopeTest, ItemNeverGetsFartherThanTheRope) {
    struct Case {
        const char* name;
        Vec3 itemAt;
        float length;
        Vec3 push;
    };
    // A length of 0 asks the rope to measure itself: from (1, 3, 0) to the anchor at (0, 5, 0) it
    // is the square root of 5, about 2.24.
    const Case cases[] = {
        {"taut below", Vec3(0, 3, 0), 2.f, Vec3(0)},
        {"slack: falls until the rope holds", Vec3(0, 4.5f, 0), 2.f, Vec3(0)},
        {"pushed sideways: swings", Vec3(0, 3, 0), 2.f, Vec3(4, 0, 0)},
        {"length taken from the start", Vec3(1, 3, 0), 0.f, Vec3(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setup s = Make(c.itemAt, c.length, c.push);
        const float reach = c.length > 0 ? c.length : glm::length(c.itemAt - Vec3(0, 5, 0));
        float farthest = 0;
        // The largest distance over three seconds is kept, because a check at the end alone would
        // miss a stretch in the middle of a swing.
        for (int i = 0; i < 180; ++i) {
            engine().Frame();
            farthest = std::max(farthest, glm::distance(s.item->transform().position(),
                                                        s.anchor->transform().position()));
        }
        // A step of gravity is the most it can overshoot before being pulled back.
        EXPECT_LT(farthest, reach + 0.02f);
        // With the bound above, a rope of length 2 must peak between 1.95 and 2.02. The slack case
        // starts at 0.5, so it passes only if the item really fell.
        EXPECT_GT(farthest, reach - 0.05f);  // and it does hang on the rope
        const auto& pts = s.rope->points();
        // The points include both ends, hence one more than there are segments.
        ASSERT_EQ(pts.size(), static_cast<size_t>(s.rope->segments + 1));
        EXPECT_NEAR(glm::distance(pts.front(), s.anchor->transform().position()), 0, 1e-5f);
        EXPECT_NEAR(glm::distance(pts.back(), s.item->transform().position()), 0, 1e-5f);
        auto* line = s.rope->gameObject().GetComponent<LineRenderer>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->positionCount(), s.rope->segments + 1);
        // All three go before the next case, whose item starts in the same area and could
        // otherwise hit this one.
        engine().DestroyImmediate(s.anchor);
        engine().DestroyImmediate(s.item);
        engine().DestroyImmediate(&s.rope->gameObject());
    }
}

TEST_F(RopeTest, SlackRopeSagsBelowTheStraightLine) {
    GameObject* anchor = engine().CreateObject("Anchor");
    anchor->transform().SetPosition(Vec3(0, 5, 0));
    GameObject* end = engine().CreateObject("End");  // no body: just a fixed end
    end->transform().SetPosition(Vec3(2, 5, 0));
    GameObject* go = engine().CreateObject("Rope");
    auto* rope = go->AddComponent<Rope>();
    rope->anchor = anchor;
    rope->item = end;
    // The ends are 2 apart, so one unit of rope is spare. Pulled into a plain V it would reach
    // about 1.1 below the ends.
    rope->length = 3;
    Frames(120);
    // Both ends are at y = 5, so the middle has to hang at least half a unit lower.
    const Vec3 mid = rope->points()[rope->points().size() / 2];
    EXPECT_LT(mid.y, 4.5f);
    // Never stretched past its length.
    float total = 0;
    for (size_t i = 0; i + 1 < rope->points().size(); ++i)
        total += glm::distance(rope->points()[i], rope->points()[i + 1]);
    // Summing the segments allows 5 percent of stretch, 3.15 in all.
    EXPECT_LT(total, 3.f * 1.05f);
    // Exact equality: a rope must not move an end that has no body.
    EXPECT_EQ(end->transform().position(), Vec3(2, 5, 0));
}

TEST_F(RopeTest, CutRopeLetsTheItemFallAndDisappears) {
    // The item starts exactly one rope length below the anchor, so it is still near y = 3 when the
    // cut comes.
    Setup s = Make(Vec3(0, 3, 0), 2.f);
    Frames(30);
    ASSERT_TRUE(s.rope->IsHolding());
    s.rope->Cut();
    EXPECT_FALSE(s.rope->IsHolding());
    // No frame has run since Cut, so the line must be cleared by the call itself.
    EXPECT_EQ(s.rope->gameObject().GetComponent<LineRenderer>()->positionCount(), 0);
    Frames(60);  // a second of free fall: about 4.9 units
    // The fall should end near y = -1.9, and the bound of -1 leaves room for stepping error.
    EXPECT_LT(s.item->transform().position().y, 3.f - 4.f);
}

}  // namespace
