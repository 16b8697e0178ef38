#pragma once
// The dial lock: a needle sweeps round a dial of sectors; the player taps
// while it is over a green sector. Each tap reverses the needle and speeds
// it up; Iterations good taps open the lock, a tap over a used or red
// sector fails it (police) and opens it too.
#include <vector>

#include "level/ActivatedObject.h"
#include "level/LockActivator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

class LimbSector;

class LimbLock : public Gameplay::Game::LockActivator {
    BREAKIN_COMPONENT(LimbLock)
public:
    platform::Ref<LimbSector> LastSector;
    platform::Ref<platform::GameObject> Pointer;
    int32_t Iterations = 3;
    float currentSpeed = 0;
    bool isActive = false;
    int32_t currentIteration = 0;
    bool isDone = false;
    std::vector<platform::Ref<platform::GameObject>> dropObjects;
    platform::Ref<Gameplay::Game::ActivatedObject> activatedObject;

    static void Fields(platform::FieldTable<LimbLock>& t) {
        t.Add("Pointer", &LimbLock::Pointer)
            .Add("Iterations", &LimbLock::Iterations)
            .Add("dropObjects", &LimbLock::dropObjects)
            .Add("activatedObject", &LimbLock::activatedObject);
    }

    void Update() override;

    void Activate() override;
    int LockType() const override { return 0; }
    void OnFailed();
    void OnWon();

    bool IsDone() override { return isDone; }
    void Done() override;
    float GetProgress() override;
    void ForceDone() override { Done(); }

private:
    void Press();
    bool dropped_ = false;
};
