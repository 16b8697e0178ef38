#pragma once
// The start-up scene's component: runs the consent step, waits 2.5 s of game
// time and moves on to the scene "Game".
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

class Loading : public platform::Component {
    BREAKIN_COMPONENT(Loading)
public:
    void Start() override;

private:
    platform::Sequence Run();
};
