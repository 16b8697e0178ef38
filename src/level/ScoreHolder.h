#pragma once
// The plus-sign money labels of the HUD: a counted loot piece shows "+" and
// its money where it was on screen; the label flies to the money counter and
// fades, and the money is added to the run.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class Camera;
}

namespace Gameplay::Game {

class ScoreHolder : public platform::Component {
    BREAKIN_COMPONENT(ScoreHolder)
public:
    static inline platform::Ref<ScoreHolder> Instance;

    // Where labels fly to: the HUD's money counter.
    platform::Ref<platform::ui::RectTransform> scoresTextRT;
    // The label: a screen object with a text.
    platform::Ref<platform::GameObject> scoresTemplate;

    static void Fields(platform::FieldTable<ScoreHolder>& t) {
        t.Add("scoresTextRT", &ScoreHolder::scoresTextRT)
            .Add("scoresTemplate", &ScoreHolder::scoresTemplate);
    }

    // Shows the label for a piece at posFrom (world) as seen by camera, and
    // adds score to the run. Returns the label (null without a template).
    platform::GameObject* RunScore(const platform::Vec3& posFrom, int score,
                                   const platform::Camera* camera);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Gameplay::Game
