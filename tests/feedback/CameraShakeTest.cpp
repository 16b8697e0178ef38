// The shake moves the camera and leaves it exactly where it would have been
// without it: alone, under a camera move that starts before, during or ends
// after it, and when a second shake restarts it.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "GameServicesFixture.h"
#include "feedback/CameraShake.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

namespace {

using platform::Vec3;

// One timing row for the parameterised run. The loop compares the start times with frame / 60, so
// a negative start switches that event off, while 0 fires on the first pass, before any frame of
// the shake has run. moveTime is read only when moveAt is not negative.
struct ShakeCase {
    const char* name;
    float moveAt;     // seconds after the shake starts; < 0: no camera move
    float moveTime;   // length of the camera move
    float reshakeAt;  // a second Shake(); < 0: none
};

class CameraShakeRuns : public GameServicesTest, public ::testing::WithParamInterface<ShakeCase> {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        cam = engine().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition(kStart);
        cam->transform().SetEulerAngles(Vec3(4, 10, 0));
        camera = cam->AddComponent<platform::Camera>();
        camera->fieldOfView = 55;
        shake = cam->AddComponent<CameraShake>();
        shake->Amount = Vec3(0.3f, 0.3f, 4.f);  // large enough to see, with a zoom
        engine().Frame();
    }
    void TearDown() override {
        // Instance is static and outlives the test, so it is cleared here to keep the next test
        // from finding this test's shake in it.
        CameraShake::Instance = nullptr;
        GameServicesTest::TearDown();
    }
    static constexpr Vec3 kStart{1, 2, -7};
    static constexpr Vec3 kGoal{3, 0.5f, -5};
    platform::GameObject* cam = nullptr;
    platform::Camera* camera = nullptr;
    CameraShake* shake = nullptr;
};

TEST_P(CameraShakeRuns, TheCameraEndsWhereItWouldHaveBeenWithoutTheShake) {
    const ShakeCase& c = GetParam();
    ASSERT_EQ(CameraShake::Instance.Get(), shake);
    shake->Shake();
    float maxOffset = 0, maxZoom = 0;
    bool moved = false, reshaken = false;
    // 200 frames are about 3.3 s, well past the last event in the table: a move from 0.3 s to 1.3
    // s with a restart at 0.6 s.
    for (int frame = 1; frame <= 200; ++frame) {
        const float t = static_cast<float>(frame) / 60.f;
        if (c.moveAt >= 0 && !moved && t >= c.moveAt) {
            platform::Tween::Move(cam, kGoal, c.moveTime);
            moved = true;
        }
        if (c.reshakeAt >= 0 && !reshaken && t >= c.reshakeAt) {
            shake->Shake();
            reshaken = true;
        }
        engine().Frame();
        // Once the move has begun, the distance from kStart mixes move and shake, so only earlier
        // frames count. The zoom stays measurable throughout, because the move changes only the
        // position.
        if (!moved)
            maxOffset = std::max(maxOffset, glm::length(cam->transform().position() - kStart));
        maxZoom = std::max(maxZoom, std::abs(camera->fieldOfView - 55.f));
    }
    EXPECT_FALSE(shake->IsShaking());
    // With moveAt at 0 the move starts before the first frame, so maxOffset is never sampled and
    // stays 0; the zoom check alone then proves that the shake ran.
    if (c.moveAt != 0) {
        EXPECT_GT(maxOffset, 0.01f) << "the camera did shake";
    }
    EXPECT_GT(maxZoom, 0.01f) << "and zoomed";
    const Vec3 expected = c.moveAt >= 0 ? kGoal : kStart;
    EXPECT_LT(glm::length(cam->transform().position() - expected), 1e-4f);
    EXPECT_NEAR(camera->fieldOfView, 55.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(CameraShake, CameraShakeRuns,
                         ::testing::Values(ShakeCase{"Alone", -1, 0, -1},
                                           ShakeCase{"MoveDuringTheShake", 0.3f, 1.f,
                                                     -1},  // ends after it
                                           ShakeCase{"MoveStartingWithTheShake", 0.f, 1.f, -1},
                                           ShakeCase{"ShortMoveInsideTheShake", 0.2f, 0.3f, -1},
                                           ShakeCase{"SecondShakeRestarts", -1, 0, 0.5f},
                                           ShakeCase{"SecondShakeDuringAMove", 0.3f, 1.f, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs once, outside the parameter table, so GetParam() must not be called here.
TEST_F(CameraShakeRuns, ASecondShakeTakesTheOffsetBackFirstAndRunsItsFullLength) {
    shake->Shake();
    Frames(20);
    const float left = shake->time;
    // Without a visible offset at this moment, the check after the second Shake() would pass
    // without proving anything.
    ASSERT_GT(glm::length(cam->transform().position() - kStart), 1e-5f);
    shake->Shake();
    // No frame runs in between, so Shake() itself has to restore position and zoom.
    EXPECT_LT(glm::length(cam->transform().position() - kStart), 1e-5f);
    EXPECT_NEAR(camera->fieldOfView, 55.f, 1e-5f);
    EXPECT_GT(shake->time, left);
    EXPECT_FLOAT_EQ(shake->time, shake->Duration);
}

TEST_F(CameraShakeRuns, ALaterCopyRemovesItself) {
    platform::GameObject* other = engine().CreateObject("Other");
    other->AddComponent<CameraShake>();
    engine().Frame();
    EXPECT_EQ(CameraShake::Instance.Get(), shake);
    // The whole object goes, not just the second component.
    EXPECT_EQ(engine().Find("Other"), nullptr);
}

}  // namespace
