#pragma once
// Frame time as game code reads it. Scaled game time stops at time scale 0
// (the pause switch); real time never stops.
namespace platform {

struct TimeState {
    float deltaTime = 0;          // scaled, capped
    float unscaledDeltaTime = 0;  // real, capped
    double time = 0;              // scaled game time since start
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    float maximumDeltaTime = 1.f / 3.f;
    double fixedAccumulator = 0;
    int frameCount = 0;
    int targetFrameRate = -1;  // -1: as fast as the display allows
    bool inFixedStep = false;
    bool screenNeverSleeps = false;
};

class Time {
public:
    // Inside a physics step these read the fixed step, as per-step code expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static int frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool inFixedTimeStep();
    static TimeState& State();
};

// The screen's sleep switch: the window keeps the screen awake when set.
struct Screen {
    static void SetNeverSleep(bool on);
    static bool NeverSleep();
    static int width();
    static int height();
    static void SetSize(int w, int h);  // set by the window (or headless size)
};

}  // namespace platform
