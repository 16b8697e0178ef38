/*
 * Turns SDL events into queued input events with positions measured up from the bottom of the
 * window. HandleSdlEvent passes an event on only while the source Input reads is an
 * SdlInputSource. HandleEvent then filters it, converts buttons, keys and positions with the
 * helpers here, and pushes the result into acc_. Produce latches that accumulator, so an event
 * must be handled before the latch to show up in that frame. Events with no mapping are dropped
 * silently.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL2/SDL_touch.h>

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace platform {

namespace {

// Right is 1 and middle is 2, whereas SDL numbers middle before right, so the values can't be had
// by subtracting one. -1 marks any other button and must be tested before an event is built.
int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

Vec2 FromWindow(int x, int y) {
    // With a height of 600, a window y of 150 becomes 600 - 150 = 450.
    return {static_cast<float>(x), static_cast<float>(Screen::height() - y)};
}

Vec2 FromTouch(float nx, float ny) {
    return {nx * static_cast<float>(Screen::width()),
            (1.f - ny) * static_cast<float>(Screen::height())};
}

// Finger ids from SDL are 64-bit and arbitrary; scripts and touches use small ints.
int FingerIndex(SDL_FingerID id) {
    // Keeping the low 31 bits makes the index non-negative and gives a finger the same index on
    // down, move and up. For example 0x100000005 becomes 5; ids that agree in those bits share an
    // index.
    return static_cast<int>(id & 0x7fffffff);
}

}  // namespace

Key SdlInputSource::KeyFromSdl(SDL_Keycode c) {
    // The three range cases rely on Key listing its letters, digits and F-keys consecutively, as
    // SDL does: SDLK_c is SDLK_a + 2, so it maps to Key::A + 2. Reordering Key would break them
    // without a compile error.
    if (c >= SDLK_a && c <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (c - SDLK_a));
    if (c >= SDLK_0 && c <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (c - SDLK_0));
    if (c >= SDLK_F1 && c <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (c - SDLK_F1));
    switch (c) {
        case SDLK_SPACE:
            return Key::Space;
        // Both Enter keys report as one Key, so callers can't tell them apart.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_EQUALS:
            return Key::Equals;
        case SDLK_COMMA:
            return Key::Comma;
        case SDLK_PERIOD:
            return Key::Period;
        case SDLK_SLASH:
            return Key::Slash;
        default:
            return Key::None;
    }
}

void SdlInputSource::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            acc_.Push(InputEvent::MouseMove(FromWindow(e.motion.x, e.motion.y)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = ButtonIndex(e.button.button);
            // Extra buttons, such as side buttons, stop here, so -1 never enters the queue.
            if (b < 0) return;
            const Vec2 p = FromWindow(e.button.x, e.button.y);
            acc_.Push(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(b, p)
                                                    : InputEvent::MouseUp(b, p));
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            Vec2 d(e.wheel.preciseX, e.wheel.preciseY);
            // SDL reports flipped ("natural") scrolling with both signs reversed; negating undoes
            // that, so a given wheel turn has one sign on either setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
            acc_.Push(InputEvent::Scroll(d));
            return;
        }
        case SDL_FINGERDOWN:
            acc_.Push(InputEvent::TouchDown(FingerIndex(e.tfinger.fingerId),
                                            FromTouch(e.tfinger.x, e.tfinger.y)));
            return;
        case SDL_FINGERMOTION:
            acc_.Push(InputEvent::TouchMove(FingerIndex(e.tfinger.fingerId),
                                            FromTouch(e.tfinger.x, e.tfinger.y)));
            return;
        case SDL_FINGERUP:
            acc_.Push(InputEvent::TouchUp(FingerIndex(e.tfinger.fingerId),
                                          FromTouch(e.tfinger.x, e.tfinger.y)));
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL resends KEYDOWN while a key is held; dropping the repeats leaves one KeyDown per
            // press.
            if (e.key.repeat) return;
            const Key k = KeyFromSdl(e.key.keysym.sym);
            if (k == Key::None) return;
            acc_.Push(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
            return;
        }
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has focus never reach
            // us; without this a key or button would stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) acc_.Push(InputEvent::ReleaseAll());
            return;
        default:
            return;
    }
}

void HandleSdlEvent(const SDL_Event& e) {
    // The cast gives null for a null source or one of another type, and the event is then
    // discarded.
    if (auto* s = dynamic_cast<SdlInputSource*>(Input::source())) s->HandleEvent(e);
}

}  // namespace platform
