#pragma once
// A piece cut loose from a breakable grid, or the rest of one that drops
// when its stage is done. It falls towards the viewer as every piece does;
// small bits scatter and spin, larger chunks tumble. At the end of its life
// it shrinks away instead of vanishing in one frame. A piece that comes into
// the camera's close view leaves at once: the camera moves on to the next
// stage through the space pieces fell into, and a door lying against the
// lens would hide the work.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Camera;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace platform

namespace Gameplay::CuttingSystem {

class FallingPiece : public platform::Component {
    BREAKIN_COMPONENT(FallingPiece)
public:
    float lifeSeconds = 3;       // from the fall to the end of the shrink
    float shrinkSeconds = 0.5f;  // the shrink at the end of a full life
    float clearAhead = 2.f;      // metres in front of the camera kept clear
    // At the end: destroyed, or only switched off (an object the level
    // still points at, such as a grid that dropped whole).
    bool destroyAtEnd = true;

    static void Fields(platform::FieldTable<FallingPiece>& t) {
        t.Add("lifeSeconds", &FallingPiece::lifeSeconds)
            .Add("shrinkSeconds", &FallingPiece::shrinkSeconds)
            .Add("clearAhead", &FallingPiece::clearAhead)
            .Add("destroyAtEnd", &FallingPiece::destroyAtEnd);
    }

    // Pieces up to this many cubes are bits that scatter.
    static constexpr int kSmallBits = 12;
    // Sets the body falling: the push towards the viewer, plus a scatter
    // and spin for small bits or a tumble for chunks of `cubes` cubes.
    static void Launch(platform::Rigidbody& body, int cubes);
    // A puff of dust where a piece of `cubes` cubes came loose; it goes by
    // itself when its particles are gone.
    static void Dust(const platform::Vec3& at, platform::Transform* parent, int cubes);
    // The pooled dust of a grid's wear: one system per grid, moved to where
    // a cube is being cut and made to give a small puff there (Puff).
    static platform::ParticleSystem* MakeWearDust(platform::Transform* parent);
    static void Puff(platform::ParticleSystem& dust, const platform::Vec3& at);
    // Whether a box touches the camera or the stretch `ahead` metres in
    // front of it along its view.
    static bool InCloseView(const platform::Bounds& box, const platform::Camera& cam, float ahead);

    bool isLeaving() const { return leaveAt_ >= 0; }
    // 1 while whole, falling to 0 over the shrink.
    float shown() const { return shown_; }

    void Start() override;
    void Update() override;

private:
    void Leave(float seconds);
    platform::Bounds WorldBounds() const;

    double born_ = 0;
    double leaveAt_ = -1;
    float leaveFor_ = 0;
    float shown_ = 1;
    int checkIn_ = 0;
    struct Part {
        platform::Ref<platform::GameObject> object;
        platform::Vec3 scale{1};
    };
    std::vector<Part> parts_;
};

}  // namespace Gameplay::CuttingSystem
