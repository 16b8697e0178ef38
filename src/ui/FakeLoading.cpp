/*
 * Two things run side by side here: Update fills the bar and puts the game back into loading mode,
 * while the Run sequence waits, picks the mode that follows and hides the object. Both take their
 * length from `time`.
 */
#include "ui/FakeLoading.h"

#include <algorithm>

#include "foundation/Settings.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "ui/UIManager.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::FakeLoading)

namespace Gameplay::GUI {

// Clamps first, then cuts the fraction off: 0.378 shows as 37%.
std::string FakeLoading::Label(float f) {
    return "LOADING..." + std::to_string(static_cast<int>(std::clamp(f, 0.f, 1.f) * 100.f)) + "%";
}

void FakeLoading::Start() {
    if (GameManager* gm = GameManager::Instance.Get()) gm->SetModeLoading();
    platform::Sequences::Start(this, Run());
}

platform::Sequence FakeLoading::Run() {
    Settings* s = Settings::Instance.Get();
    if (!(s && s->SkipLoading)) co_await platform::Seconds{time};
    co_await platform::RealSeconds{0.5f};
    if (GameManager* gm = GameManager::Instance.Get()) {
        // The shop, when it stands, keeps the game waiting for its Play.
        UIManager* ui = UIManager::Instance.Get();
        if (ui && ui->IsShopShown())
            gm->SetModeStarting();
        else
            gm->SetModePlay();
    }
    // Follows the mode change with no wait between them: another Update of this cover would set
    // loading again.
    gameObject().SetActive(false);
}

void FakeLoading::Update() {
    // Held every frame: a level built under the cover must not start.
    if (GameManager* gm = GameManager::Instance.Get()) gm->SetModeLoading();
    curTime += platform::Time::deltaTime();
    const float f = time > 0 ? std::clamp(curTime / time, 0.f, 1.f) : 1.f;
    if (platform::ui::Image* img = fill.Get()) img->fillAmount = f;
    if (platform::ui::Text* t = textLoading.Get()) t->SetText(Label(f));
}

}  // namespace Gameplay::GUI
