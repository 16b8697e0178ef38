#pragma once
// The HUD bar of a level run: the stages as tool icons (the last stage
// nearest the start, so the current one is farthest along), the stage's
// progress bar, and the police bar whose marker runs along it once the
// countdown starts, with a paused look that blinks in the pause's last
// seconds. The last one made is instance.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Assets.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Gameplay::GUI {

class LevelProgress : public platform::Component {
    BREAKIN_COMPONENT(LevelProgress)
public:
    static inline platform::Ref<LevelProgress> instance;

    platform::Ref<platform::ui::Image> progress;
    platform::Ref<platform::ui::RectTransform> imageStart;
    platform::Ref<platform::ui::RectTransform> imageEnd;
    float offsetItems = 70;
    float speedProgress = 0.5f;
    float timeMoveIcon = 1;
    std::vector<std::shared_ptr<platform::Sprite>> toolSprites, toolSpritesBW;
    std::vector<platform::Ref<platform::ui::Image>> imagePolice;  // [0] normal, [1] paused
    platform::Ref<platform::ui::RectTransform> policeLine;
    platform::Ref<platform::ui::RectTransform> police;
    platform::Ref<platform::GameObject> textHurry;
    platform::Ref<platform::GameObject> textCollection;

    int curMoveIcon = -1;
    float curTimeStopPolice = 0;
    bool isStopPolice = false;
    std::vector<platform::Ref<platform::GameObject>> items;

    static void Fields(platform::FieldTable<LevelProgress>& t) {
        t.Add("progress", &LevelProgress::progress)
            .Add("imageStart", &LevelProgress::imageStart)
            .Add("imageEnd", &LevelProgress::imageEnd)
            .Add("offsetItems", &LevelProgress::offsetItems)
            .Add("speedProgress", &LevelProgress::speedProgress)
            .Add("timeMoveIcon", &LevelProgress::timeMoveIcon)
            .Add("toolSprites", &LevelProgress::toolSprites)
            .Add("toolSpritesBW", &LevelProgress::toolSpritesBW)
            .Add("imagePolice", &LevelProgress::imagePolice)
            .Add("policeLine", &LevelProgress::policeLine)
            .Add("police", &LevelProgress::police)
            .Add("textHurry", &LevelProgress::textHurry)
            .Add("textCollection", &LevelProgress::textCollection);
    }

    // Builds the icons of the live level and puts the game into play (unless
    // the shop or the loading cover holds it).
    void Init();
    // The current stage's icon moves to the end and takes its grey picture.
    void LayerDone(int icon);
    void ShowTextHurry();
    void StopPolice();
    void HidePolice();
    void ShowGetCollection();
    // True: the paused look (fill [1]); false: the normal one.
    void SetPausedLook(bool paused);
    bool pausedLook() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<platform::Sprite> SpriteOf(int icon, bool grey) const;
};

}  // namespace Gameplay::GUI
