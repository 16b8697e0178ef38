#pragma once
// Development mode: the keyboard shortcuts that win, lose, skip stages, add
// money or start the police (W, D, L, Y, A, N, M) act only while it is on.
// A player's game never turns it on; `--dev` does, and so does a build
// configured with BREAKIN_DEV_BUILD.
namespace Common {

class DevMode {
public:
    static bool Enabled();
    static void SetEnabled(bool on);
};

// Turns development mode on for a scope (tests of the shortcuts).
class ScopedDevMode {
public:
    explicit ScopedDevMode(bool on = true) : was_(DevMode::Enabled()) { DevMode::SetEnabled(on); }
    ~ScopedDevMode() { DevMode::SetEnabled(was_); }
    ScopedDevMode(const ScopedDevMode&) = delete;
    ScopedDevMode& operator=(const ScopedDevMode&) = delete;

private:
    bool was_;
};

}  // namespace Common
