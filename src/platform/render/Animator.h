#pragma once
// Short keyframe clips on an object and its children: SetTrigger(name) plays
// the clip whose trigger (or name) matches. A track moves one transform,
// named by its path below the animator ("" is the animator's own object), through
// local position, rotation (Euler degrees) and scale keys, linearly. A clip
// that ends holds its last pose, then the default clip (if any) takes over.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {

struct AnimationKey {
    float time = 0;
    Vec3 position{0};
    Vec3 rotation{0};
    Vec3 scale{1};
    static void Fields(FieldTable<AnimationKey>& t) {
        t.Add("time", &AnimationKey::time);
        t.Add("position", &AnimationKey::position);
        t.Add("rotation", &AnimationKey::rotation);
        t.Add("scale", &AnimationKey::scale);
    }
};

struct AnimationTrack {
    std::string path;
    bool position = false, rotation = false, scale = false;  // channels the keys drive
    std::vector<AnimationKey> keys;                          // by time
    static void Fields(FieldTable<AnimationTrack>& t) {
        t.Add("path", &AnimationTrack::path);
        t.Add("position", &AnimationTrack::position);
        t.Add("rotation", &AnimationTrack::rotation);
        t.Add("scale", &AnimationTrack::scale);
        t.Add("keys", &AnimationTrack::keys);
    }
};

struct AnimationClip {
    std::string name;
    std::string trigger;  // empty: the clip's name
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    float length() const;
    static void Fields(FieldTable<AnimationClip>& t) {
        t.Add("name", &AnimationClip::name);
        t.Add("trigger", &AnimationClip::trigger);
        t.Add("loop", &AnimationClip::loop);
        t.Add("tracks", &AnimationClip::tracks);
    }
};

class Animator : public Component {
    BREAKIN_COMPONENT(Animator)
public:
    std::vector<AnimationClip> clips;
    std::string defaultClip;  // played on start and after other clips end
    float speed = 1;
    bool useUnscaledTime = false;

    static void Fields(FieldTable<Animator>& t) {
        t.Add("clips", &Animator::clips);
        t.Add("defaultClip", &Animator::defaultClip);
        t.Add("speed", &Animator::speed);
        t.Add("useUnscaledTime", &Animator::useUnscaledTime);
    }

    // Plays the clip for this trigger from its start; an unknown trigger logs
    // a warning once and changes nothing.
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string&) {}  // triggers are used at once
    bool Play(const std::string& clipName);
    void Stop();
    bool isPlaying() const { return current_ >= 0; }
    const std::string& currentClip() const;
    float clipTime() const { return time_; }

    void Start() override;
    void Update() override;

    // Samples a track at a time (clamped to its keys).
    static AnimationKey Sample(const AnimationTrack& track, float time);

private:
    void Begin(int clip);
    void Apply(float time);
    int current_ = -1;
    float time_ = 0;
    std::vector<Ref<GameObject>> targets_;  // per track of the current clip
    std::vector<std::string> warned_;
};

}  // namespace platform
