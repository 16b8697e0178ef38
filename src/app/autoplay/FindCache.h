#pragma once
// Components of one type the bot looks for every frame, found by a scan of
// the whole world only a few times a second: a scan per frame per kind cost
// more than the game itself.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace app {

template <class T>
class FindCache {
public:
    // The live components of the last scan (destroyed ones drop out).
    std::vector<T*> Get() {
        const int frame = platform::Time::frameCount();
        // A new engine (another run in the same process) counts from 0 again.
        if (frame - scannedAt_ >= kFrames || frame < scannedAt_) {
            found_.clear();
            for (T* c : platform::Engine::Get().FindObjectsOfType<T>())
                found_.emplace_back(c);
            scannedAt_ = frame;
        }
        std::vector<T*> live;
        for (const auto& ref : found_)
            if (T* c = ref.Get()) live.push_back(c);
        return live;
    }

private:
    static constexpr int kFrames = 10;
    std::vector<platform::Ref<T>> found_;
    int scannedAt_ = -1000;
};

}  // namespace app
