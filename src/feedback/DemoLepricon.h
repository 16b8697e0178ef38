#pragma once
// A staged remote control for a demo level: it flies in, its button lights,
// the stage's lasers go off and the player gets the laser tool with its
// third skin. Started by the Z key on a level that carries it, or by a scene
// hook. The level and the tool switcher sit above this module: the game
// fills `links` when it assembles its scene.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

class DemoLepricon : public platform::Component {
    BREAKIN_COMPONENT(DemoLepricon)
public:
    // The skin the demo hands over ("skin_Laser").
    static constexpr int kLaserSkin = 2;

    struct Links {
        std::function<void()> laserDeactivate;  // Level.LaserDeactivate on the current level
        std::function<void()> selectLaser;      // ToolSwitcher.SetToolByType(Laser)
        std::function<bool()> isPlaying;        // the level is in play (absent: always)
    };
    static Links& links();

    platform::Ref<platform::GameObject> remote;
    platform::Ref<platform::GameObject> remoteTarget;
    float timeRemoteMove = 1;
    float timeRemoteOn = 1;
    // The button's own renderer (renderers carry one material each).
    platform::Ref<platform::MeshRenderer> remoteButton;
    platform::MaterialPtr remoteButtonMaterial;
    float timeLaserOff = 1;
    float timeOutterOn = 1;
    // Seconds of play after which the remote starts by itself, once: how a
    // demo level plays it. Below 0 only the Z key or a scene hook starts it.
    float timeStart = -1;

    static void Fields(platform::FieldTable<DemoLepricon>& t) {
        t.Add("remote", &DemoLepricon::remote)
            .Add("remoteTarget", &DemoLepricon::remoteTarget)
            .Add("timeRemoteMove", &DemoLepricon::timeRemoteMove)
            .Add("timeRemoteOn", &DemoLepricon::timeRemoteOn)
            .Add("remoteButton", &DemoLepricon::remoteButton)
            .Add("remoteButtonMaterial", &DemoLepricon::remoteButtonMaterial)
            .Add("timeLaserOff", &DemoLepricon::timeLaserOff)
            .Add("timeOutterOn", &DemoLepricon::timeOutterOn)
            .Add("timeStart", &DemoLepricon::timeStart);
    }
    static void Methods(platform::MethodTable<DemoLepricon>& m) {
        m.Add("StartRemote", &DemoLepricon::StartRemote);
    }

    // Runs once at a time: a call while it runs does nothing.
    void StartRemote();
    bool IsRunning() const { return running_; }

    void Update() override;

private:
    void Arrived();
    bool running_ = false;
    bool autoStarted_ = false;
    float playTime_ = 0;
};
