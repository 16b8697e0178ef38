#pragma once
// The seven guided moments. Each class keeps its own Instance: the first one
// made registers itself, any later copy removes its object when it starts.
#include "platform/core/Engine.h"
#include "tutorial/OneTargetStep.h"
#include "tutorial/ThreePointStep.h"
#include "tutorial/TrackedTapStep.h"

namespace Gameplay::Tutorial {

template <class Self, class Base>
class StepOf : public Base {
public:
    static inline platform::Ref<Self> Instance;

    void Awake() override {
        if (!Instance.Get()) Instance = static_cast<Self*>(this);
        // Ring and hand wait hidden until the step shows them.
        if (platform::GameObject* c = this->TapCircle.Get()) c->SetActive(false);
        if (platform::GameObject* h = this->Hand.Get()) h->SetActive(false);
    }
    void Start() override {
        if (Instance.Get() != this) platform::Destroy(&this->gameObject());
    }
    void OnDestroy() override {
        if (Instance.Get() == this) Instance.Reset();
    }
};

// The first level's three loot pieces, once the loot can be taken.
class TutorialStep1 : public StepOf<TutorialStep1, ThreePointStep> {
    BREAKIN_COMPONENT(TutorialStep1)
public:
    static void Fields(platform::FieldTable<TutorialStep1>& t) { AddRigFields(t); }

protected:
    std::array<std::string, 3> Names() const override {
        return {"item1_tut", "item2_tut", "item3_tut"};
    }
};

// The laser booster's button, during the laser booster tutorial.
class TutorialStep2 : public StepOf<TutorialStep2, OneTargetStep> {
    BREAKIN_COMPONENT(TutorialStep2)
public:
    static void Fields(platform::FieldTable<TutorialStep2>& t) { AddRigFields(t); }
};

// The end screen's reward wheel button.
class TutorialStep3 : public StepOf<TutorialStep3, OneTargetStep> {
    BREAKIN_COMPONENT(TutorialStep3)
public:
    static void Fields(platform::FieldTable<TutorialStep3>& t) { AddRigFields(t); }

protected:
    bool EndsOnPress() const override { return true; }
};

// The C4 booster's button, during the C4 booster tutorial.
class TutorialStep4 : public StepOf<TutorialStep4, OneTargetStep> {
    BREAKIN_COMPONENT(TutorialStep4)
public:
    static void Fields(platform::FieldTable<TutorialStep4>& t) { AddRigFields(t); }
};

// The end screen's new-collection-item effect.
class TutorialStep5 : public StepOf<TutorialStep5, OneTargetStep> {
    BREAKIN_COMPONENT(TutorialStep5)
public:
    static void Fields(platform::FieldTable<TutorialStep5>& t) { AddRigFields(t); }

protected:
    bool EndsOnPress() const override { return true; }
};

// Three points of level 7's second stage.
class TutorialStep6 : public StepOf<TutorialStep6, ThreePointStep> {
    BREAKIN_COMPONENT(TutorialStep6)
public:
    static void Fields(platform::FieldTable<TutorialStep6>& t) { AddRigFields(t); }

protected:
    std::array<std::string, 3> Names() const override {
        return {"item1_tut6", "item2_tut6", "item3_tut6"};
    }
};

// The lair safe's money button, followed through the collection camera.
class TutorialStep7 : public StepOf<TutorialStep7, TrackedTapStep> {
    BREAKIN_COMPONENT(TutorialStep7)
public:
    static void Fields(platform::FieldTable<TutorialStep7>& t) { AddRigFields(t); }
};

}  // namespace Gameplay::Tutorial
