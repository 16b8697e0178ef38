#pragma once
// Records that the application has begun to quit, so components whose
// switch-off has side effects can do nothing while everything is torn down.
namespace platform {
class Engine;
}

class GameExit {
public:
    // True once the engine announced the quit; stays true.
    static inline bool IsQuit = false;

    // Listens for the engine's quit notice (clears the flag for that engine).
    static void Install(platform::Engine& engine);
};
