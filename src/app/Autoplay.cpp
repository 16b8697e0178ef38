/*
 * Watches a run of levels frame by frame, turns each level into a result row, and gives the
 * autoplay bot its public face. Observe drives the row side: it opens a row when a new level is in
 * play, follows it until it is won, lost, timed out or replaced, then stores and logs it. Log
 * lines and the collection's stored flags feed tags and alarm counts into the open row, or into a
 * waiting list between levels. The formatting functions turn rows into text, and the bot's methods
 * hand over to a state object built on one scripted input source.
 */
#include "app/Autoplay.h"

#include "app/autoplay/BotState.h"
#include "level/LockActivator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>

#include "cutting/Voxelizer.h"
#include "foundation/Player.h"
#include "level/ActivatedObject.h"
#include "level/BaseActivator.h"
#include "level/Connector.h"
#include "level/ConnectorActivator.h"
#include "level/DestroyActivator.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "level/Loot.h"
#include "meta/CollectionManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "tools/CuttersTool.h"
#include "tools/ToolControl.h"
#include "tools/ToolSwitcher.h"
#include "tools/ToolsManager.h"

namespace app {

using Gameplay::CuttingSystem::Voxelizer;
using Gameplay::Game::ActivatedObject;
using Gameplay::Game::BaseActivator;
using Gameplay::Game::Connector;
using Gameplay::Game::ConnectorActivator;
using Gameplay::Game::DestroyActivator;
using Gameplay::Game::Level;
using Gameplay::Game::LevelLayer;
using Gameplay::Game::LevelManager;
using Gameplay::Tools::Tools;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

const char* ToolName(Tools t) {
    switch (t) {
        case Tools::Grinder:
            return "grinder";
        case Tools::Laser:
            return "laser";
        case Tools::Hammer:
            return "hammer";
        case Tools::Cutters:
            return "cutters";
        case Tools::Not:
            return "none";
    }
    return "?";
}

}  // namespace

double autoplay::GameSeconds() {
    return platform::Engine::Get().time().time;
}

// ---- rows -----------------------------------------------------------------------

std::string FormatRowHeader() {
    return fmt::format("{:>5}  {:>6}  {:<24}  {:<16}  {:>8}  {:>7}  {:<9}  {:>6}  {:>6}", "level",
                       "stages", "tools", "traps+locks", "seconds", "frames", "result", "money",
                       "alarms");
}

// The widths repeat those of FormatRowHeader, so the two must change together. The note and tags
// have no fixed length, which is why they follow the last column.
std::string FormatRow(const LevelRow& r) {
    std::string s = fmt::format(
        "{:>5}  {:>6}  {:<24}  {:<16}  {:>8.2f}  {:>7}  {:<9}  {:>6}  {:>6}", r.level,
        fmt::format("{}/{}", r.stagesDone, r.stages), r.tools, r.guards.empty() ? "-" : r.guards,
        r.seconds, r.frames, r.result, r.money, r.alarms);
    if (!r.note.empty()) s += "  (" + r.note + ")";
    if (!r.tags.empty()) s += "  [" + r.tags + "]";
    return s;
}

std::string FormatTotals(const std::vector<LevelRow>& rows, double gameSeconds, double wallSeconds,
                         const std::string& extra) {
    int won = 0, frames = 0, money = 0, alarms = 0, notBuilt = 0;
    for (const LevelRow& r : rows) {
        won += r.won() ? 1 : 0;
        notBuilt += r.result == "not built" ? 1 : 0;
        frames += r.frames;
        money += r.money;
        alarms += r.alarms;
    }
    // A run with no measured wall time reports a speed of 0 instead of dividing by zero. 120 game
    // seconds in 10 wall seconds give 12.0x.
    const double speed = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    return fmt::format(
               "total: {} levels, {} won{}; {} frames; money {}; {} alarms; {:.1f} game s in "
               "{:.2f} wall "
               "s ({:.1f}x)",
               rows.size(), won, notBuilt ? fmt::format(", {} not built", notBuilt) : "", frames,
               money, alarms, gameSeconds, wallSeconds, speed) +
           (extra.empty() ? "" : "; " + extra);
}

// ---- watcher --------------------------------------------------------------------

RunWatcher::RunWatcher(int first, int last, double levelSeconds)
    : first_(first), last_(last), levelSeconds_(levelSeconds) {
    // The listener captures this, so the destructor has to remove it before the watcher's memory
    // goes away. Alarm lines must match in full, while a safe reward only has to start with its
    // text.
    logListener_ = platform::Log::AddListener([this](platform::LogLevel, std::string_view m) {
        if (m == "Alarm!" || m == "Digital lock failed" || m == "LimbLock failed") ++alarmLines_;
        // The lair's payouts, for the rows (a run that visits the lair).
        if (m == "Stand reward") AddTag("stand paid");
        if (m.starts_with("Safe reward")) AddTag("safe paid");
    });
}

RunWatcher::~RunWatcher() {
    platform::Log::RemoveListener(logListener_);
}

// Order matters here: the collection is looked at while inRun_ is still false, so what it finds
// joins pendingTags_, and that list then moves into the fresh row.
void RunWatcher::Begin(Level* level, int index) {
    WatchCollection();  // what the screens between the levels claimed
    level_ = level;
    inRun_ = true;
    row_ = LevelRow{};
    row_.level = index + 1;
    row_.tags = std::move(pendingTags_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    pendingTags_.clear();
    // Taken before play removes any layers; End subtracts what is left from this number.
    row_.stages = static_cast<int>(level->layers.size());
    std::vector<Tools> seen;
    for (const LevelLayer& st : level->layers) {
        if (std::find(seen.begin(), seen.end(), st.Tools) != seen.end()) continue;
        seen.push_back(st.Tools);
        if (!row_.tools.empty()) row_.tools += "+";
        row_.tools += ToolName(st.Tools);
    }
    // Adds each guard name once. The substring test is enough because none of the five names
    // contains another.
    auto guard = [this](const char* name) {
        if (row_.guards.find(name) != std::string::npos) return;
        if (!row_.guards.empty()) row_.guards += "+";
        row_.guards += name;
    };
    for (const LevelLayer& st : level->layers) {
        if (GameObject* root = st.Layer.Get()) {
            if (!root->GetComponentsInChildren<Gameplay::Traps::LaserAlarm>(true).empty())
                guard("laser");
            if (!root->GetComponentsInChildren<Gameplay::Traps::ElectroAlarm>(true).empty())
                guard("fence");
            if (!root->GetComponentsInChildren<Gameplay::Traps::RotatingBeamTrap>(true).empty())
                guard("cross");
        }
        if (dynamic_cast<Gameplay::Game::LockActivator*>(st.CheckDone.Get()))
            guard(st.GetLockType() == 1 ? "code" : "dial");
    }
    // Baselines for End, which reports time, frames and money as differences from these values.
    startFrame_ = frame_;
    startTime_ = GameSeconds();
    startScore_ = Player::Instance().LevelScore;
    note_.clear();
    policeStarts_ = 0;
    policeSeen_ = false;
    // Also drops alarm lines logged since the previous level ended, as the listener counts them
    // between levels too.
    alarmLines_ = 0;
}

// During a level the tag goes straight into the open row. Otherwise it waits with its origin, for
// example "after level 4: stand paid", or as the bare tag when no row exists yet.
void RunWatcher::AddTag(const std::string& tag) {
    if (inRun_) {
        row_.tags += (row_.tags.empty() ? "" : ", ") + tag;
        return;
    }
    const std::string where =
        rows_.empty() ? tag : fmt::format("after level {}: {}", rows_.back().level, tag);
    pendingTags_ += (pendingTags_.empty() ? "" : ", ") + where;
    platform::Log::Info("Autoplay: " + where);
}

// Closes the open row. The collection look must come before inRun_ is cleared and before the row
// is copied, or its tags would miss this level.
void RunWatcher::End(const std::string& result) {
    WatchCollection();  // the sets the level's pieces completed
    Level* level = level_.Get();
    // Counts on finished stages leaving the level's layers: 3 stages with 1 layer left give 2
    // done.
    row_.stagesDone = row_.stages - (level ? static_cast<int>(level->layers.size()) : 0);
    row_.seconds = GameSeconds() - startTime_;
    row_.frames = frame_ - startFrame_;
    row_.result = result;
    row_.money = Player::Instance().LevelScore - startScore_;
    // One alarm can show up both as a countdown start and as a log line, so the larger count is
    // taken, not the sum: 1 start and 3 lines give 3.
    row_.alarms = std::max(policeStarts_, alarmLines_);
    if (result != "won") row_.note = note_;
    rows_.push_back(row_);
    platform::Log::Info("Autoplay: " + FormatRow(row_));
    inRun_ = false;
    endedAtFrame_ = frame_;
    if (row_.level >= last_) finished_ = true;
}

// Compares the stored flags with the last look and tags only changes from unset to set. The
// manager is needed just for the first fill; later looks need only the store.
void RunWatcher::WatchCollection() {
    const CollectionManager* m = CollectionManager::instance.Get();
    platform::KeyValueStore* store = platform::KeyValueStore::Current();
    if (!store) return;
    if (sets_.empty() && m) {
        // The starting state, so a store that comes with sets done tags none.
        for (const CollectionItemGroup& g : m->collections)
            sets_.push_back({g.FinalItem.id, store->GetInt("col_c_" + g.FinalItem.id, 0) == 1,
                             store->GetInt("col_gf_" + g.FinalItem.id, 0) == 1});
        return;
    }
    for (SetState& set : sets_) {
        const bool complete = store->GetInt("col_c_" + set.finalId, 0) == 1;
        const bool claimed = store->GetInt("col_gf_" + set.finalId, 0) == 1;
        if (complete && !set.complete) AddTag("set " + set.finalId + " complete");
        if (claimed && !set.claimed) AddTag(set.finalId + " claimed");
        // Remembering the new state keeps the same completion from being tagged again on the next
        // look.
        set.complete = complete;
        set.claimed = claimed;
    }
}

std::string RunWatcher::CollectionSummary() {
    WatchCollection();
    if (sets_.empty()) return {};
    int complete = 0, claimed = 0;
    for (const SetState& set : sets_) {
        complete += set.complete ? 1 : 0;
        claimed += set.claimed ? 1 : 0;
    }
    std::string s = fmt::format("sets {}/{} complete, finals {}/{} claimed", complete, sets_.size(),
                                claimed, sets_.size());
    if (!pendingTags_.empty()) s += " (" + pendingTags_ + ")";
    return s;
}

// The frame count goes on after the run has finished, but no more rows are opened or closed.
void RunWatcher::Observe() {
    ++frame_;
    // The collection as the run found it, from the first frame the shelf is
    // there, so a claim on the screens before the first level is tagged too.
    if (sets_.empty()) WatchCollection();
    if (finished_) return;
    LevelManager* lm = LevelManager::instance.Get();
    Gameplay::GameManager* gm = Gameplay::GameManager::Instance.Get();
    Level* level = lm ? lm->GetCurLevel() : nullptr;

    if (inRun_) {
        if (Level* watched = level_.Get()) {
            // Counts only the change from no countdown to countdown, so one that lasts many frames
            // counts once.
            if (watched->isPolice && !policeSeen_) ++policeStarts_;
            policeSeen_ = watched->isPolice;
        }
        // The win is tested first, so a level won in the same frame its time runs out still counts
        // as won.
        if (gm && gm->IsWon()) {
            End("won");
        } else if (gm && gm->IsLose()) {
            End("ARRESTED");
        } else if (GameSeconds() - startTime_ > levelSeconds_ || (level != level_.Get())) {
            // The level was replaced without an ending we saw, or it ran out
            // of time: either way it was not won.
            if (note_.empty()) note_ = level != level_.Get() ? "replaced" : "out of time";
            End("not won");
        }
        return;
    }

    // level_ keeps pointing at the ended level, so its end screen cannot open a second row; only a
    // different level in play does.
    if (level && level != level_.Get() && gm && gm->IsPlaying()) {
        // The index is 0-based and rows are 1-based. With level 3 as the last row and index 5,
        // levels 4 and 5 are filled in as not built and level 6 begins.
        const int index = lm->GetLevelIndex();
        // Levels the catalogue passed over because they could not be built.
        for (int l = rows_.empty() ? first_ : rows_.back().level + 1; l <= index && l <= last_;
             ++l) {
            LevelRow row;
            row.level = l;
            row.result = "not built";
            rows_.push_back(row);
            platform::Log::Error("Autoplay: " + FormatRow(rows_.back()));
            finished_ = l >= last_;
        }
        if (!finished_ && index + 1 >= first_ && index + 1 <= last_) Begin(level, index);
        return;
    }

    // A level that was not won ends the chance to go on by playing, so the
    // next level is put in place as set-up, a second after the ending (the
    // end screen shows meanwhile).
    if (endedAtFrame_ >= 0 && !rows_.empty() && !rows_.back().won() &&
        frame_ - endedAtFrame_ == 60) {
        // The 1-based number of the ended level is also the 0-based index of the next one: after
        // losing level 3, the stored 3 selects level 4. The frame test is an equality, so this
        // happens once per ending.
        if (platform::KeyValueStore* store = platform::KeyValueStore::Current())
            store->SetInt("level_index", rows_.back().level);
        platform::Engine::Get().LoadScene("Game");
    }
}

// ---- the bot --------------------------------------------------------------------

AutoplayBot::AutoplayBot(std::shared_ptr<platform::ScriptedInputSource> input, RunWatcher* watcher)
    : s_(std::make_unique<State>()) {
    // The input is moved into the state first, so the ads helper must be built from s_->input; the
    // parameter is empty by then.
    s_->input = std::move(input);
    s_->watcher = watcher;
    s_->ads = std::make_unique<AutoplayAds>(s_->input);
}

void AutoplayBot::SetTakeRewarded(bool take) {
    s_->ads->SetTakeRewarded(take);
}

void AutoplayBot::SetVisitLair(bool visit) {
    s_->visitLair = visit;
}

void AutoplayBot::SetPressX3Level(int level) {
    s_->ads->SetPressX3Level(level);
}

// Either reason is enough to keep the run going: the ads helper's or a claim the bot still has
// pending.
bool AutoplayBot::HoldsRun(int lastLevel) const {
    return s_->ads->HoldsRun(lastLevel) || s_->ClaimPending();
}

// Defined here because destroying the unique_ptr needs the full State type, which the header only
// declares.
AutoplayBot::~AutoplayBot() = default;

// Returns a reference to the bot's live path, so its contents may change with later thinking and
// it must not outlive the bot.
const std::vector<Vec2>& AutoplayBot::plannedPath() const {
    return s_->path;
}
size_t AutoplayBot::plannedPathNext() const {
    return s_->pathAt;
}

void AutoplayBot::Think() {
    s_->Think();
}

}  // namespace app
