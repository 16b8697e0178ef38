#pragma once
// One haptic effect per game event, played when the player has vibration on
// (Settings: the "vibration" switch, kept in the store). Every operation but
// the alarm's delayed pulses acts at once.
class Vibration {
public:
    static void OnHitCube();          // light: the laser burns a cube
    static void OnHammer();           // heavy: a hammer strike
    static void OnSaw();              // medium: the grinder in contact
    static void OnHitCutters();       // light: the cutters, a code-lock key
    static void OnHitCuttersAlarm();  // three light pulses, timeCutterVibration apart
    static void OnLose();             // continuous 1 / 1 for 1 s
    static void OnComplete();         // continuous 0.5 / 0.5 for 1 s
    static void OnCoinPickup();       // heavy

    // The switch, read at each call.
    static bool IsOn();
};
