/*
 * Drives the level HUD from the live level. Awake puts callbacks into LevelFlowLinks, through
 * which the icons, the police bar and the texts are controlled, and OnDestroy takes them out
 * again. Init builds one icon per stage and sets curMoveIcon, which LayerDone counts down as it
 * sends the icons off one at a time. Update eases the progress bar and, while a countdown runs,
 * places the police marker and blinks the paused look that StopPolice began.
 */
#include "ui/LevelProgress.h"

#include <cmath>

#include "foundation/Settings.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "ui/UIManager.h"
#include "ui/UIToolsIcon.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::LevelProgress)

namespace Gameplay::GUI {

using platform::GameObject;

namespace {

// Null without a level manager; Init then builds no icons and Update returns early.
Game::Level* LiveLevel() {
    Game::LevelManager* lm = Game::LevelManager::instance.Get();
    return lm ? lm->GetCurLevel() : nullptr;
}

// Index into both sprite lists: a stage with a tool uses the tool's own value, and one without
// uses 4 plus its lock type, so lock type 2 gives icon 6. The sprite lists must keep this order.
int IconOf(const Game::LevelLayer& stage) {
    return stage.Tools == Tools::Tools::Not ? 4 + stage.GetLockType()
                                            : static_cast<int>(stage.Tools);
}

}  // namespace

void LevelProgress::Awake() {
    instance = this;
    // This icon is the template that Init copies, so it stays hidden itself.
    if (imageStart) imageStart->gameObject().SetActive(false);
    if (GameObject* t = textHurry.Get()) t->SetActive(false);
    if (GameObject* t = textCollection.Get()) t->SetActive(false);
    if (imagePolice.size() > 1 && imagePolice[1]) imagePolice[1]->gameObject().SetActive(false);
    auto& links = LevelFlowLinks::Get();
    // The links can outlive this object, so each callback holds a Ref and looks it up when called;
    // a late call then does nothing.
    platform::Ref<LevelProgress> self(this);
    links.levelProgressInit = [self] {
        if (LevelProgress* p = self.Get()) p->Init();
    };
    links.layerDone = [self](int icon) {
        if (LevelProgress* p = self.Get()) p->LayerDone(icon);
    };
    links.showTextHurry = [self] {
        if (LevelProgress* p = self.Get()) p->ShowTextHurry();
    };
    links.stopPolice = [self] {
        if (LevelProgress* p = self.Get()) p->StopPolice();
    };
    links.hidePolice = [self] {
        if (LevelProgress* p = self.Get()) p->HidePolice();
    };
    links.showCollectionText = [self] {
        if (LevelProgress* p = self.Get()) p->ShowGetCollection();
    };
}

void LevelProgress::OnDestroy() {
    // A newer copy may already hold instance and the links, and clearing them here would cut it
    // off.
    if (instance.Get() != this) return;
    instance.Reset();
    auto& links = LevelFlowLinks::Get();
    links.levelProgressInit = nullptr;
    links.layerDone = nullptr;
    links.showTextHurry = nullptr;
    links.stopPolice = nullptr;
    links.hidePolice = nullptr;
    links.showCollectionText = nullptr;
}

std::shared_ptr<platform::Sprite> LevelProgress::SpriteOf(int icon, bool grey) const {
    const auto& list = grey ? toolSpritesBW : toolSprites;
    // An index outside the list gives null; LayerDone then leaves the icon's picture as it was.
    return icon >= 0 && icon < static_cast<int>(list.size()) ? list[static_cast<size_t>(icon)]
                                                             : nullptr;
}

void LevelProgress::Init() {
    platform::Engine& engine = platform::Engine::Get();
    // Icons left from an earlier Init go first, or they would stay under the new ones.
    for (auto& item : items)
        if (GameObject* go = item.Get()) engine.Destroy(go);
    items.clear();
    Game::Level* level = LiveLevel();
    platform::ui::RectTransform* start = imageStart.Get();
    const int n = level ? static_cast<int>(level->layers.size()) : 0;
    if (start) {
        const platform::Vec2 at = start->anchoredPosition();
        for (int i = 0; i < n; ++i) {
            // Layers are read backwards. With 3 stages and an offset of 70, items[0] is layer 2 at
            // +0, items[1] is layer 1 at +70 and items[2] is layer 0 at +140.
            const Game::LevelLayer& stage = level->layers[static_cast<size_t>(n - 1 - i)];
            GameObject* copy = engine.Instantiate(start->gameObject(), start->transform().parent());
            auto& rt = platform::ui::RequireRect(*copy);
            rt.SetAnchoredPosition(at + platform::Vec2(offsetItems * i, 0));
            rt.SetSizeDelta(start->sizeDelta());
            if (auto* img = copy->GetComponent<platform::ui::Image>())
                img->sprite = SpriteOf(IconOf(stage), false);
            // The template is inactive, so its copy has to be switched on.
            copy->SetActive(true);
            items.emplace_back(copy);
        }
    }
    // The first stage is the last item, so the count runs down from n - 1. With no layers it is -1
    // and LayerDone returns at once.
    curMoveIcon = n - 1;
    if (platform::ui::Image* bar = progress.Get())
        bar->fillAmount = level ? level->GetLayerProgress() : 0;
    HidePolice();
    // The shop and the loading cover keep the game waiting; the level's
    // build must not slip a frame of play in under them.
    if (GameManager* gm = GameManager::Instance.Get(); gm && !UIManager::HoldsMode())
        gm->SetModePlay();
    // HidePolice leaves the choice between normal and paused picture alone, so it is reset here.
    SetPausedLook(false);
}

void LevelProgress::LayerDone(int icon) {
    // Stages finished before the icons were built, or more of them than
    // icons, have nothing to move.
    if (curMoveIcon < 0 || curMoveIcon >= static_cast<int>(items.size())) return;
    GameObject* go = items[static_cast<size_t>(curMoveIcon)].Get();
    // Counted down before the null check, so an icon that is already gone still uses up its turn
    // and later calls keep to their own stages.
    --curMoveIcon;
    if (!go) return;
    // Each icon asks for a higher sibling place than the one before: with 3 icons the calls pass
    // 98, 99 and 100.
    go->transform().SetSiblingIndex(100 - (curMoveIcon + 1));
    auto* rt = go->GetComponent<platform::ui::RectTransform>();
    platform::ui::RectTransform* end = imageEnd.Get();
    std::shared_ptr<platform::Sprite> grey = SpriteOf(icon, true);
    platform::Ref<GameObject> ref(go);
    // Runs when the move ends, or at once if there is nothing to move between. The icon is looked
    // up again because Init can destroy it during the move.
    auto arrive = [ref, grey] {
        GameObject* g = ref.Get();
        if (!g) return;
        if (auto* ic = g->GetComponent<UIToolsIcon>()) ic->OnComplete();
        if (auto* img = g->GetComponent<platform::ui::Image>(); img && grey) img->sprite = grey;
    };
    if (!rt || !end) return arrive();
    // Both ends are read once, before the tween starts; t then gives the share of the way, so 0.25
    // is a quarter of it.
    const platform::Vec2 from = rt->anchoredPosition(), to = end->anchoredPosition();
    platform::Ref<platform::ui::RectTransform> rref(rt);
    platform::Tween::Value(go, 0.f, 1.f, timeMoveIcon, [rref, from, to](float t) {
        if (auto* r = rref.Get()) r->SetAnchoredPosition(from + (to - from) * t);
    }).SetOnComplete(arrive);
}

void LevelProgress::Update() {
    Game::Level* level = LiveLevel();
    if (!level) return;
    if (platform::ui::Image* bar = progress.Get()) {
        const float target = level->GetLayerProgress();
        // A gap of 0.01 or less is left alone. A larger one closes at speedProgress per second,
        // and min or max keeps the step from passing the target: from 0.2 to 0.6 at 0.5 per second
        // takes about 0.8 s.
        if (std::fabs(bar->fillAmount - target) > 0.01f) {
            const float step = platform::Time::deltaTime() * speedProgress;
            bar->fillAmount = bar->fillAmount < target ? std::min(target, bar->fillAmount + step)
                                                       : std::max(target, bar->fillAmount - step);
        }
    }
    const float v = level->GetPoliceTime();
    // No countdown is running. The police bar is left as it is here; HidePolice is what takes it
    // off the screen.
    if (v <= 0) return;
    if (platform::ui::RectTransform* line = policeLine.Get()) line->gameObject().SetActive(true);
    if (platform::ui::RectTransform* marker = police.Get()) {
        marker->gameObject().SetActive(true);
        const float width = policeLine ? policeLine->rect().width : 0.f;
        marker->SetAnchoredPosition(platform::Vec2(width * v, marker->anchoredPosition().y));
    }
    for (auto& fill : imagePolice)
        if (platform::ui::Image* f = fill.Get()) f->fillAmount = v;
    if (level->IsStopPolice()) {
        Settings* s = Settings::Instance.Get();
        const float blinkFrom = s ? s->timeStopPoliceBlick : 2.f;
        const float blinkEvery = s ? s->timeStopPoliceSpeedblick : 0.3f;
        // Until the stop's time drops below blinkFrom the paused look holds steady; after that it
        // flips every blinkEvery seconds.
        if (level->GetTimeStopPolice() < blinkFrom) {
            curTimeStopPolice -= platform::Time::deltaTime();
            if (curTimeStopPolice <= 0) {
                curTimeStopPolice = blinkEvery;
                isStopPolice = !isStopPolice;
                SetPausedLook(isStopPolice);
            }
        }
    } else if (pausedLook()) {
        // The stop can end while the paused picture is showing, so the normal one is put back.
        SetPausedLook(false);
    }
}

void LevelProgress::SetPausedLook(bool paused) {
    if (imagePolice.size() > 0 && imagePolice[0]) imagePolice[0]->gameObject().SetActive(!paused);
    if (imagePolice.size() > 1 && imagePolice[1]) imagePolice[1]->gameObject().SetActive(paused);
}

bool LevelProgress::pausedLook() const {
    // Asks the picture itself and not isStopPolice, because Init changes the look without touching
    // that flag.
    return imagePolice.size() > 1 && imagePolice[1] && imagePolice[1]->gameObject().activeSelf();
}

void LevelProgress::StopPolice() {
    isStopPolice = true;
    SetPausedLook(true);
    Settings* s = Settings::Instance.Get();
    // Loads a full blink period, so the first flip comes one period after blinking begins.
    curTimeStopPolice = s ? s->timeStopPoliceSpeedblick : 0.3f;
}

void LevelProgress::HidePolice() {
    // The bar shows with its marker, only while a countdown runs.
    if (platform::ui::RectTransform* line = policeLine.Get()) line->gameObject().SetActive(false);
    if (platform::ui::RectTransform* marker = police.Get()) marker->gameObject().SetActive(false);
    for (auto& fill : imagePolice)
        if (platform::ui::Image* f = fill.Get()) f->fillAmount = 0;
}

void LevelProgress::ShowTextHurry() {
    if (GameObject* t = textHurry.Get()) t->SetActive(true);
}

void LevelProgress::ShowGetCollection() {
    if (GameObject* t = textCollection.Get()) t->SetActive(true);
}

}  // namespace Gameplay::GUI
