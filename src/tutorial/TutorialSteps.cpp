/*
 * Registers the seven step components with the platform; their behaviour is in the header, because
 * StepOf is a template and the overrides are inline.
 */
#include "tutorial/TutorialSteps.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tutorial::TutorialStep1)
BREAKIN_REGISTER_COMPONENT(Gameplay::Tutorial::TutorialStep2)
BREAKIN_REGISTER_COMPONENT(Gameplay::Tutorial::TutorialStep3)
BREAKIN_REGISTER_COMPONENT(Gameplay::Tutorial::TutorialStep4)
BREAKIN_REGISTER_COMPONENT(Gameplay::Tutorial::TutorialStep5)
BREAKIN_REGISTER_COMPONENT(Gameplay::Tutorial::TutorialStep6)
BREAKIN_REGISTER_COMPONENT(Gameplay::Tutorial::TutorialStep7)
