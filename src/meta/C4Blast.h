#pragma once
// The C4 charge's explosion as one effect: a white-orange flash of light
// that dies in a moment, the fireball with its smoke and sparks, and chunks
// of the charge thrown outward that fall and tumble. It removes itself when
// everything has settled.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Light.h"

namespace Gameplay::Boosters {

class C4Blast : public platform::Component {
    BREAKIN_COMPONENT(C4Blast)
public:
    platform::Ref<platform::Light> flash;
    float flashTime = 0.45f;                     // the flash fades out over this
    platform::Ref<platform::GameObject> debris;  // template of one chunk
    int32_t debrisCount = 14;
    float debrisSpeed = 5;
    float fireScale = 1;  // size of the fireball against the preset's
    float lifetime = 3;

    static void Fields(platform::FieldTable<C4Blast>& t) {
        t.Add("flash", &C4Blast::flash)
            .Add("flashTime", &C4Blast::flashTime)
            .Add("debris", &C4Blast::debris)
            .Add("debrisCount", &C4Blast::debrisCount)
            .Add("debrisSpeed", &C4Blast::debrisSpeed)
            .Add("fireScale", &C4Blast::fireScale)
            .Add("lifetime", &C4Blast::lifetime);
    }

    void Start() override;
    void Update() override;

private:
    struct Chunk {
        platform::Ref<platform::GameObject> go;
        platform::Vec3 velocity{0};
        platform::Vec3 spin{0};
    };
    std::vector<Chunk> chunks_;
    float age_ = 0;
    float flashIntensity_ = 0;
};

}  // namespace Gameplay::Boosters
