#pragma once
// One loot piece of the reward area. Once the loot phase has begun it is
// counted exactly once: when tapped (it then flies towards the camera), when
// it has been moving loose for a while, or when no camera sees it any more.
// Counting detaches it from the reward area, which is how the level sees it
// as taken, and pays its money for the run (or a collection item instead).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class ParticleSystem;
class Rigidbody;
class RendererComponent;
}  // namespace platform

namespace Gameplay::Game {

class Level;

class Loot : public platform::Component {
    BREAKIN_COMPONENT(Loot)
public:
    int32_t money = 10;
    bool isCollection = false;  // a collection item instead of money
    std::string collectionId;
    bool isGold = false;  // also a gold bar for the lair's gold stand

    bool isMove = false;      // tapped: flying to the camera
    bool isMoveLoot = false;  // loose: the pick-up countdown runs
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::RendererComponent> rend;
    platform::Vec3 startPos{0};
    platform::Ref<platform::GameObject> target;
    float timeMoveLoot = 0;
    // The piece's glitter, off until the loot phase.
    std::vector<platform::Ref<platform::ParticleSystem>> particleSystems;

    static void Fields(platform::FieldTable<Loot>& t) {
        t.Add("money", &Loot::money)
            .Add("isCollection", &Loot::isCollection)
            .Add("collectionId", &Loot::collectionId)
            .Add("isGold", &Loot::isGold);
    }

    void Get();       // tapped
    void GetScore();  // counts the piece (once)
    bool IsMove() const { return isMove; }
    bool IsCounted() const { return counted_; }
    // Tapped and still on its way out of the view.
    bool IsInFlight() const { return isMove && !removed_; }
    void Activate();  // the loot phase begins: glitter on

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    Level* OwnLevel() const;
    void Remove();

    platform::Ref<Level> level_;
    bool counted_ = false;
    bool removed_ = false;
};

}  // namespace Gameplay::Game
