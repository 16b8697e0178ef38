// Contact darkening: which boxes the lit pass is handed for a camera.
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/Material.h"

using namespace platform;

namespace {

class ContactShadowTest : public RenderTest {
protected:
    MaterialPtr mat_ = Material::Create("m", ShaderKind::Lit);

    // A prop of two cubes side by side (its box spans both) at x.
    ContactShadow* Prop(float x) {
        MeshRenderer* a = MakeCube({x, 0, 0}, mat_);
        MakeCube({0.5f, 0, 0}, mat_, &a->transform());
        return a->gameObject().AddComponent<ContactShadow>();
    }
};

TEST_F(ContactShadowTest, TheNearestBoxesInFrontOfTheCameraAreTaken) {
    ContactShadow* far = Prop(9);
    Prop(1);
    Prop(-3);
    Prop(-30);  // behind the camera below, well past its own size
    const Vec3 eye(-20, 0, 0), forward(1, 0, 0);

    const std::vector<Bounds> all =
        ContactShadow::Nearest(RenderWorld::Get().occluders(), eye, forward, 8);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_FLOAT_EQ(all[0].center.x, -2.75f);  // nearest first, both cubes in the box
    EXPECT_FLOAT_EQ(all[0].extents.x, 0.75f);
    EXPECT_FLOAT_EQ(all[2].center.x, 9.25f);

    // Only as many as asked for, the nearest.
    const auto two = ContactShadow::Nearest(RenderWorld::Get().occluders(), eye, forward, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FLOAT_EQ(two[1].center.x, 1.25f);

    // Switched off or without a drawn mesh: not an occluder any more.
    far->SetEnabled(false);
    EXPECT_EQ(ContactShadow::Nearest(RenderWorld::Get().occluders(), eye, forward, 8).size(), 2u);
    for (MeshRenderer* r : Prop(4)->gameObject().GetComponentsInChildren<MeshRenderer>())
        r->SetEnabled(false);
    EXPECT_EQ(ContactShadow::Nearest(RenderWorld::Get().occluders(), eye, forward, 8).size(), 2u);
}

}  // namespace
