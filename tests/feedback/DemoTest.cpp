// The two demo sequences on the virtual clock, with their default timings.
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "GameServicesFixture.h"
#include "feedback/DemoGirl.h"
#include "feedback/DemoLepricon.h"
#include "level/Level.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// An animator whose clips are the given triggers, each long enough to stay
// the current clip while the test looks.
platform::Animator* AnimatorWith(GameObject* go, std::vector<std::string> triggers) {
    auto* a = go->AddComponent<platform::Animator>();
    for (const std::string& t : triggers) {
        platform::AnimationClip clip;
        clip.name = t;
        platform::AnimationTrack track;
        // The first key keeps its default time and the second sits at 30, far beyond the last
        // checkpoint at 5.15 s, so a clip that has started cannot run out during the checks.
        track.keys.resize(2);
        track.keys[1].time = 30;
        clip.tracks.push_back(track);
        a->clips.push_back(clip);
    }
    return a;
}

// Each step of a sequence waits for the frame after the step before it, so
// the times drift by a frame per step: the checks look 0.1 s either side.
struct Checkpoint {
    // Counted from the call to Run(), not from the creation of the objects. Entries must be in
    // ascending order, because Run() only steps forward.
    float time;  // seconds after the start
    const char* what;
    // Called straight after the frame that reaches the time. The lambdas capture the test's locals
    // by reference, so a list must not outlive its test.
    std::function<bool()> holds;
};

class DemoTest : public GameServicesTest {
protected:
    // Runs to each checkpoint in turn and checks it.
    void Run(const std::vector<Checkpoint>& checks) {
        // Carries over from one checkpoint to the next, so the times are absolute within one call;
        // a new call starts again from zero.
        int frame = 0;
        for (const Checkpoint& c : checks) {
            // The small tolerance keeps float rounding from costing an extra frame. For 0.05 s the
            // loop stops at frame 3, as 3 / 60 is no longer below 0.0499; for 1.1 s it stops at
            // frame 66.
            while (static_cast<float>(frame) / 60.f < c.time - 1e-4f) {
                engine().Frame();
                ++frame;
            }
            // A failed expectation does not end the run, so the later checkpoints still report.
            EXPECT_TRUE(c.holds()) << "at " << c.time << " s: " << c.what;
        }
    }
    GameObject* Make(const char* name, Vec3 at, bool active, GameObject* parent = nullptr) {
        GameObject* go = engine().CreateObject(name, parent ? &parent->transform() : nullptr);
        go->transform().SetPosition(at);
        go->SetActive(active);
        return go;
    }
};

TEST_F(DemoTest, AWonDemoLevelPlaysTheGirlsEndingOnTheDefaultTimings) {
    GameObject* camObj = Make("Main Camera", Vec3(0, 0, -10), true);
    camObj->SetTag("MainCamera");
    camObj->AddComponent<platform::Camera>();

    // A demo level with no stage left: its first frame wins it.
    GameObject* levelObj = Make("Demo", Vec3(0), true);
    auto* level = levelObj->AddComponent<Gameplay::Game::Level>();
    level->isDemo = true;
    GameObject* girlObj = Make("Girl", Vec3(0, 2, 0), true, levelObj);
    AnimatorWith(girlObj, {"fall", "claps"});
    auto* girl = girlObj->AddComponent<DemoGirl>();
    // Bubble, cutter and both effects start inactive because the sequence has to show them; the
    // chain starts active because it has to disappear.
    GameObject* booble = Make("Booble", Vec3(0), false, levelObj);
    GameObject* cutter = Make("Cutter", Vec3(3, 2, 0), false, levelObj);
    platform::Animator* cutterAnim = AnimatorWith(cutter, {"start"});
    GameObject* effect = Make("CutEffect", Vec3(0), false, levelObj);
    GameObject* chain = Make("Chain", Vec3(0, 2.5f, 0), true, levelObj);
    GameObject* demoEffect = Make("Confetti", Vec3(0), false, levelObj);
    GameObject* boltTarget = Make("BoltTarget", Vec3(0.5f, 2.5f, 0), true, levelObj);
    GameObject* girlTarget = Make("GirlTarget", Vec3(0, 0, 0), true, levelObj);
    GameObject* finalCam = Make("FinalCamera", Vec3(1, 1, -6), true, levelObj);
    finalCam->transform().SetEulerAngles(Vec3(10, -15, 0));
    // All references are set before the first frame, since that frame already wins the level and
    // starts the ending. The test never calls Activate() to start it.
    girl->booble = booble;
    girl->boltcutter = cutter;
    girl->boltanimator = cutterAnim;
    girl->boltcutterEffect = effect;
    girl->chain = chain;
    girl->demoEffect = demoEffect;
    girl->boltTarget = boltTarget;
    girl->girlTarget = girlTarget;
    girl->finalCamera = finalCam;

    // An empty string stands for no animator or nothing playing, which the checks use to show that
    // a trigger has not fired yet.
    auto clipOf = [](GameObject* go) {
        auto* a = go->GetComponent<platform::Animator>();
        return a && a->isPlaying() ? a->currentClip() : std::string();
    };
    auto at = [](GameObject* go, GameObject* where) {
        return glm::length(go->transform().position() - where->transform().position()) < 1e-4f;
    };
    // Taken before the first frame. The checks compare it exactly, so even a tiny early movement
    // of the cutter fails them.
    const Vec3 cutterStart = cutter->transform().position();
    // Pairs of checks bracket a step: 0.9 and 1.1 s enclose the cutter's appearance, 1.9 and 2.1 s
    // the start of its move. At 2.1 s it must be between start and target, at neither end.
    Run({
        {0.05f, "the bubble shows, the cutter waits",
         [&] { return girl->IsRunning() && booble->activeSelf() && !cutter->activeSelf(); }},
        {0.9f, "still no cutter", [&] { return !cutter->activeSelf(); }},
        {1.1f, "the cutter shows where it stands",
         [&] { return cutter->activeSelf() && cutter->transform().position() == cutterStart; }},
        {1.9f, "it has not moved yet",
         [&] { return cutter->transform().position() == cutterStart; }},
        {2.1f, "it moves",
         [&] { return cutter->transform().position() != cutterStart && !at(cutter, boltTarget); }},
        {2.4f, "not cutting yet", [&] { return clipOf(cutter).empty() && !effect->activeSelf(); }},
        {2.6f, "it arrived and cuts",
         [&] {
             return at(cutter, boltTarget) && clipOf(cutter) == "start" && effect->activeSelf();
         }},
        {2.9f, "the chain holds", [&] { return chain->activeSelf() && clipOf(girlObj).empty(); }},
        {3.1f, "the chain goes, she falls, the camera moves",
         [&] {
             return !chain->activeSelf() && !booble->activeSelf() && !cutter->activeSelf() &&
                    clipOf(girlObj) == "fall" && platform::Tween::IsTweening(camObj);
         }},
        {4.15f, "she landed and the camera is at its final pose",
         [&] {
             // Plain subtraction does not wrap angles, so both sides are read through
             // eulerAngles() to get them in the same form.
             const Vec3 e = camObj->transform().eulerAngles() - finalCam->transform().eulerAngles();
             return at(girlObj, girlTarget) && at(camObj, finalCam) && glm::length(e) < 1e-2f;
         }},
        {4.9f, "no claps yet",
         [&] { return clipOf(girlObj) == "fall" && !demoEffect->activeSelf(); }},
        {5.15f, "she claps",
         [&] {
             return clipOf(girlObj) == "claps" && demoEffect->activeSelf() && girl->IsFinished();
         }},
    });
    // Nothing runs it again.
    girl->Activate();
    // Checked without running a frame, so Activate() itself must refuse once the sequence has
    // finished.
    EXPECT_FALSE(girl->IsRunning());
}

TEST_F(DemoTest, TheRemoteLightsSwitchesTheLasersOffAndHandsOverTheLaserOnTheDefaultTimings) {
    GameObject* stage = Make("Stage", Vec3(0), true);
    auto* demo = stage->AddComponent<DemoLepricon>();
    GameObject* remote = Make("Remote", Vec3(-3, -2, 0), false, stage);
    GameObject* button = Make("Button", Vec3(0), true, remote);
    auto* buttonRenderer = button->AddComponent<platform::MeshRenderer>();
    // Two separate material objects, because the checks compare which object the renderer holds,
    // not how it looks.
    auto dark = std::make_shared<platform::Material>("ButtonDark");
    auto lit = std::make_shared<platform::Material>("ButtonLit");
    buttonRenderer->SetSharedMaterial(dark);
    GameObject* target = Make("RemoteTarget", Vec3(0, -1, 0), true, stage);
    demo->remote = remote;
    demo->remoteTarget = target;
    demo->remoteButton = buttonRenderer;
    demo->remoteButtonMaterial = lit;
    int lasersOff = 0, laserSelected = 0;
    // links() is shared by all DemoLepricon objects, and these callbacks hold references to the
    // local counters, so they must be removed before the test returns.
    DemoLepricon::links().laserDeactivate = [&] { ++lasersOff; };
    DemoLepricon::links().selectLaser = [&] { ++laserSelected; };
    engine().Frame();

    input_->KeyPress(input_->frame(), platform::Key::Z);
    engine().Frame();  // the key goes down: the remote starts
    // Stops here if the key did not start the sequence, since the timeline below would mean
    // nothing.
    ASSERT_TRUE(demo->IsRunning());
    // 30 frames ahead is half a second, well inside a run that lasts about four.
    input_->KeyPress(input_->frame() + 30, platform::Key::Z);  // a second press while it runs
    // The sequence started one frame before this clock does, a shift the 0.1 s margins absorb.
    Run({
        {0.05f, "the remote shows", [&] { return remote->activeSelf(); }},
        {1.1f, "it arrived",
         [&] { return glm::length(remote->transform().position() - Vec3(0, -1, 0)) < 1e-4f; }},
        {1.9f, "the button is dark", [&] { return buttonRenderer->sharedMaterial() == dark; }},
        {2.1f, "the button lights",
         [&] { return buttonRenderer->sharedMaterial() == lit && lasersOff == 0; }},
        {2.9f, "the lasers are on", [&] { return lasersOff == 0; }},
        {3.1f, "the lasers go off", [&] { return lasersOff == 1 && laserSelected == 0; }},
        {3.9f, "no tool yet",
         [&] { return laserSelected == 0 && store_->GetInt("skin_Laser", 0) == 0; }},
        {4.1f, "the laser with its third skin",
         [&] {
             // The stored index counts from zero, so 2 is the third skin. The earlier check for 0
             // also holds while the key has never been written.
             return laserSelected == 1 && store_->GetInt("skin_Laser", 0) == 2 &&
                    !demo->IsRunning();
         }},
    });
    // Two more seconds, to about 6.1 s. A second run started by the press at 0.5 s would switch
    // the lasers off again near 3.5 s and select the laser near 4.5 s, so both counters would show
    // it by now.
    Frames(120);
    EXPECT_EQ(lasersOff, 1) << "the press during the run started nothing";
    EXPECT_EQ(laserSelected, 1);
    // Drops the callbacks while the counters they refer to still exist.
    DemoLepricon::links() = {};
}

}  // namespace
