#pragma once
// A sound held in memory: mono float samples in [-1, 1] at the mixer's rate.
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

inline constexpr int kSampleRate = 44100;

struct AudioClip {
    std::string name;
    std::vector<float> samples;
    bool loop = false;  // a loop's end runs into its start without a click

    double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform::audio
