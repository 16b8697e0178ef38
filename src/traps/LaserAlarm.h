#pragma once
// A sliding laser beam. The emitter slides between its start and
// start + animOffset (world x and y), back and forth or always from the
// start. The beam is a child carrying a trigger; when the tool's detector
// enters it the police are called, the emitter stops, a spark shows where
// the beam hits, and while the detector stays in it the beam ends on the
// detector. The laser booster switches it off: it blinks and is removed.
#include "level/StageAlarm.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/sequence/Sequence.h"

namespace Gameplay::Traps {

class LaserAlarm : public Game::StageAlarm {
    BREAKIN_COMPONENT(LaserAlarm)
public:
    platform::Vec2 animOffset{0, 0};
    float animTime = 1;
    bool pindPong = true;

    float curTimeblick = 0;
    bool isBlock = false;
    bool isDeactivate = false;
    bool isStop = false;
    uint32_t mask = 0;
    platform::Vec3 startPos{0};
    bool stateBlick = false;
    platform::Vec3 stopPos{0};
    float timeBlick = 0;

    // How far ahead of the emitter the beam reaches.
    static constexpr float kBeamLength = 10.f;

    static void Fields(platform::FieldTable<LaserAlarm>& t) {
        t.Add("animOffset", &LaserAlarm::animOffset)
            .Add("animTime", &LaserAlarm::animTime)
            .Add("pindPong", &LaserAlarm::pindPong);
    }

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void Deactivate() override;
    void SetStageActive(bool on) override;

    // Where the slide will have put the emitter `ahead` seconds from now,
    // as a player judges a beam's motion by watching it.
    platform::Vec3 PredictPosition(double ahead) const;
    bool IsSliding() const { return started_ && !isStop && !isDeactivate; }

private:
    platform::Sequence Slide(platform::Vec2 from, platform::Vec2 to, float time);
    void StartSlide();
    void StopSlide();
    void Explode();
    void ShowChildren(bool show);

    platform::SequenceId slide_ = platform::kNoSequence;
    bool started_ = false;
    int pass_ = 0;         // passes finished since the slide began
    float passShare_ = 0;  // how far into the current pass, 0..1
};

}  // namespace Gameplay::Traps
