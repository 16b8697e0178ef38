/*
 * Plays keyframe clips on the animator's object and on objects found from it by path. SetTrigger
 * and Play both pick a clip and go through Begin, which resets the time, looks up each track's
 * object once and applies the first pose; Update then moves the time on and applies the pose for
 * it. The playing clip is an index into clips, -1 when nothing plays, and targets_ runs parallel
 * to that clip's tracks.
 */
#include "platform/render/Animator.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/log/Log.h"

BREAKIN_REGISTER_COMPONENT(platform::Animator)

namespace platform {

float AnimationClip::length() const {
    float l = 0;
    for (const AnimationTrack& t : tracks)
        if (!t.keys.empty()) l = std::max(l, t.keys.back().time);
    return l;
}

AnimationKey Animator::Sample(const AnimationTrack& track, float time) {
    const auto& k = track.keys;
    if (k.empty()) return {};
    if (time <= k.front().time) return k.front();
    if (time >= k.back().time) return k.back();
    // Keys must be in time order. The two checks above leave time strictly between the first and
    // last key, so both neighbours exist: with keys at 1 and 3, time 1.5 gives f = 0.25.
    const auto it = std::upper_bound(k.begin(), k.end(), time,
                                     [](float t, const AnimationKey& key) { return t < key.time; });
    const AnimationKey& b = *it;
    const AnimationKey& a = *(it - 1);
    const float span = b.time - a.time;
    const float f = span > 0 ? (time - a.time) / span : 1.f;
    AnimationKey out;
    out.time = time;
    out.position = glm::mix(a.position, b.position, f);
    out.scale = glm::mix(a.scale, b.scale, f);
    // Turn the short way between the two orientations.
    out.rotation = QuatToEuler(glm::slerp(EulerToQuat(a.rotation), EulerToQuat(b.rotation), f));
    return out;
}

const std::string& Animator::currentClip() const {
    static const std::string none;
    return current_ >= 0 ? clips[static_cast<size_t>(current_)].name : none;
}

void Animator::SetTrigger(const std::string& trigger) {
    for (size_t i = 0; i < clips.size(); ++i) {
        const AnimationClip& c = clips[i];
        // A clip without a trigger answers to its name. The first match wins and starts from 0
        // even if it is already playing.
        if ((c.trigger.empty() ? c.name : c.trigger) == trigger) {
            Begin(static_cast<int>(i));
            return;
        }
    }
    if (std::find(warned_.begin(), warned_.end(), trigger) == warned_.end()) {
        warned_.push_back(trigger);
        Log::Warning("Animator on \"" + gameObject().name() + "\": no clip for trigger \"" +
                     trigger + "\"");
    }
}

bool Animator::Play(const std::string& clipName) {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) {
            Begin(static_cast<int>(i));
            return true;
        }
    return false;
}

void Animator::Stop() {
    current_ = -1;
    targets_.clear();
}

void Animator::Begin(int clip) {
    current_ = clip;
    time_ = 0;
    targets_.clear();
    for (const AnimationTrack& t : clips[static_cast<size_t>(clip)].tracks) {
        Transform* tr = t.path.empty() ? &transform() : transform().Find(t.path);
        // A path that is not found still adds an empty entry, or later tracks would move the wrong
        // objects.
        targets_.emplace_back(tr ? &tr->gameObject() : nullptr);
    }
    Apply(0);
}

void Animator::Apply(float time) {
    const AnimationClip& clip = clips[static_cast<size_t>(current_)];
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        GameObject* go = targets_[i].Get();
        const AnimationTrack& t = clip.tracks[i];
        if (!go || t.keys.empty()) continue;
        const AnimationKey k = Sample(t, time);
        Transform& tr = go->transform();
        if (t.position) tr.SetLocalPosition(k.position);
        if (t.rotation) tr.SetLocalEulerAngles(k.rotation);
        if (t.scale) tr.SetLocalScale(k.scale);
    }
}

void Animator::Start() {
    // A clip triggered before Start is left to play.
    if (current_ < 0 && !defaultClip.empty()) Play(defaultClip);
}

void Animator::Update() {
    if (current_ < 0) return;
    if (static_cast<size_t>(current_) >= clips.size()) {  // clips replaced while playing
        Stop();
        return;
    }
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const AnimationClip& clip = clips[static_cast<size_t>(current_)];
    const float len = clip.length();
    time_ += dt * speed;
    // A length of 0 must not reach fmod, which would give NaN. With length 2, time 2.3 wraps to
    // 0.3.
    if (clip.loop && len > 0) {
        time_ = std::fmod(time_, len);
        Apply(time_);
        return;
    }
    if (time_ < len) {
        Apply(time_);
        return;
    }
    Apply(len);  // hold the last pose
    // The final pose is applied first, since Play replaces current_ and targets_. A default clip
    // that ends does not restart itself; it stops in its last pose.
    if (!defaultClip.empty() && clip.name != defaultClip && Play(defaultClip)) return;
    current_ = -1;
    targets_.clear();
}

}  // namespace platform
