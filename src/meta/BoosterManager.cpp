#include "meta/BoosterManager.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "feedback/GameFeedback.h"
#include "foundation/DevMode.h"
#include "level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "services/ProxyAnalytics.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Boosters::BoosterManager)

namespace Gameplay::Boosters {

using Gameplay::Game::Level;
using Gameplay::Game::LevelManager;

namespace {

void MissingRecord(BoosterType type) {
    platform::Log::Error("Error fond buster = " + BoosterName(type));
}

}  // namespace

double BoosterManager::Now() {
    return platform::Engine::Get().clock().UtcSeconds();
}

std::string BoosterManager::FormatSpan(double seconds) {
    // Truncation toward zero keeps the sign on every part of a past span.
    // Whole days stay in the hours: a 25-hour wait reads 24:59:59, never an
    // hour that promises the booster back a day early.
    const auto total = static_cast<int64_t>(std::trunc(seconds));
    const int64_t hours = total / 3600;
    const int64_t minutes = (total / 60) % 60;
    const int64_t secs = total % 60;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(secs));
    return buf;
}

Booster* BoosterManager::Find(BoosterType type) {
    for (Booster& b : boosters)
        if (b.Type == type) return &b;
    return nullptr;
}

const Booster* BoosterManager::Find(BoosterType type) const {
    for (const Booster& b : boosters)
        if (b.Type == type) return &b;
    return nullptr;
}

void BoosterManager::Awake() {
    instance = this;
}

void BoosterManager::Start() {
    if (loaded_) return;
    for (Booster& b : boosters)
        b.Load();
    loaded_ = true;
}

void BoosterManager::Update() {
    // Development shortcut: X fires the charge without spending a booster.
    if (Common::DevMode::Enabled() && platform::Input::GetKeyDown(platform::Key::X)) RunC4();
}

void BoosterManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

bool BoosterManager::IsActiveBooster(BoosterType type) const {
    const Booster* b = Find(type);
    if (!b) {
        MissingRecord(type);
        return false;
    }
    LevelManager* lm = LevelManager::instance.Get();
    return lm && lm->IsActiveBooster(type) && b->count > 0;
}

bool BoosterManager::UseBooster(BoosterType type) {
    if (type != BoosterType::c4 && type != BoosterType::laser && type != BoosterType::timer)
        throw std::out_of_range("type");
    Booster* b = Find(type);
    if (!b) {
        MissingRecord(type);
        return false;
    }
    b->count -= 1;
    LevelManager* lm = LevelManager::instance.Get();
    Level* level = lm ? lm->GetCurLevel() : nullptr;
    switch (type) {
        case BoosterType::timer:
            if (level) level->StopPolice();
            break;
        case BoosterType::laser:
            if (level) level->LaserDeactivate();
            break;
        case BoosterType::c4:
            RunC4();
            break;
    }
    Gameplay::GameFeedback::BoosterUsed();
    Common::Analytics::ProxyAnalytics::EventUseBooster(
        lm ? lm->GetLevelIndex() + 1 : 0, level ? level->GetLayerIndex() : 0, BoosterName(type));
    bool emptied = false;
    if (b->count <= 0) {
        b->rewardDate = Now() + double(b->timeAddMinutes) * 60.0;
        emptied = true;
    }
    b->Save();
    return emptied;
}

void BoosterManager::RunC4() {
    LevelManager* lm = LevelManager::instance.Get();
    Level* level = lm ? lm->GetCurLevel() : nullptr;
    if (!level) return;
    // Marked before the camera moves: a second tap meanwhile finds the C4
    // of this stage spent and spends nothing.
    level->UseC4();
    platform::Ref<BoosterManager> self(this);
    if (level->IsCameraAdditionalPos()) {
        level->CurLayerCameraMoveAdditional([self] {
            if (BoosterManager* m = self.Get()) m->SpawnCharge();
        });
    } else {
        SpawnCharge();
    }
}

void BoosterManager::SpawnCharge() {
    if (platform::GameObject* tmpl = c4Template.Get()) {
        platform::GameObject* charge = platform::Engine::Get().Instantiate(*tmpl);
        charge->SetActive(true);
        return;
    }
    // No charge model in this scene: the stage opens at once.
    if (LevelManager* lm = LevelManager::instance.Get()) lm->LayerDone();
}

int32_t BoosterManager::GetBoosterCount(BoosterType type) const {
    const Booster* b = Find(type);
    if (!b) {
        MissingRecord(type);
        return 0;
    }
    return b->count;
}

std::string BoosterManager::GetBoosterTime(BoosterType type) const {
    const Booster* b = Find(type);
    if (!b) {
        MissingRecord(type);
        return "0";
    }
    return FormatSpan(b->rewardDate - Now());
}

bool BoosterManager::UpdateBooster(BoosterType type) {
    Booster* b = Find(type);
    if (!b) {
        MissingRecord(type);
        return false;
    }
    // Only an empty stock refills, so one wait gives back exactly one.
    if (b->count <= 0 && b->rewardDate < Now()) {
        b->count += 1;
        return true;
    }
    return false;
}

void BoosterManager::AddBooster(BoosterType type, int32_t quantity) {
    Booster* b = Find(type);
    if (!b) {
        MissingRecord(type);
        return;
    }
    // A reward may arrive before this component's first frame.
    if (!loaded_) Start();
    b->count += quantity;
    b->Save();
}

}  // namespace Gameplay::Boosters
