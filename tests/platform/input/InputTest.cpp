/*
 * Drives Input frame by frame and checks what game code reads back. Events come from a scripted
 * source with frame numbers, or from hand-built SDL events given to HandleSdlEvent. Input::Latch
 * turns the waiting ones into the state of the next frame, and the getters describe that frame
 * until the next latch, so tests queue, latch, then read. One test records a live run and replays
 * it through the text form; the last one lets the engine do the latching. Input is shared static
 * state, so both fixtures reset it around each test.
 */
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/SdlInputSource.h"

using namespace platform;

namespace {

// Pointer state of one frame, written "D" down, "H" held, "U" up, "-" idle:
// "DH" is down and held, "U" up and released.
std::string PointerCode() {
    std::string s;
    if (Input::PointerDown()) s += 'D';
    if (Input::PointerHeld()) s += 'H';
    if (Input::PointerUp()) s += 'U';
    return s.empty() ? "-" : s;
}

// Uses the same letters as PointerCode, for one key. The three states are asked for separately, so
// a wrong mix such as "D" without "H" is visible in the result.
std::string KeyCode(Key k) {
    std::string s;
    if (Input::GetKeyDown(k)) s += 'D';
    if (Input::GetKey(k)) s += 'H';
    if (Input::GetKeyUp(k)) s += 'U';
    return s.empty() ? "-" : s;
}

// The 540 by 960 screen is what the expected positions of the SDL tests are worked out from. The
// source is shared with Input, so a test can go on adding events after handing it over.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Screen::SetSize(540, 960);
        source = std::make_shared<ScriptedInputSource>();
        Input::SetSource(source);
    }
    void TearDown() override { Input::Reset(); }
    std::shared_ptr<ScriptedInputSource> source;
};

// Coordinates are SDL's, with y counted from the top. Passing SDL_TOUCH_MOUSEID as which marks the
// event as one SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// SDL sends further key-down events while a key stays down and sets repeat on them; the flag lets
// a test tell these from a real press.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// nx and ny are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    return e;
}
SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

}  // namespace

// Scripted timelines and the pointer state each frame must show. A press and
// a release scheduled for the same frame never cancel out: the release waits.
TEST_F(InputTest, PointerDownHeldUpAreExactPerFrame) {
    struct Case {
        const char* name;
        std::vector<TimedInputEvent> events;
        std::vector<std::string> expected;
    };
    const Vec2 p(100, 200);
    // Each entry of expected is one latch. In "two quick taps" all four events are due in frame 0,
    // but a press and its release may not share a frame, so they spread over four latches: "DH",
    // "U", "DH", "U", and then idle.
    const std::vector<Case> cases = {
        {"tap",
         {{1, InputEvent::MouseDown(0, p)}, {2, InputEvent::MouseUp(0, p)}},
         {"-", "DH", "U", "-"}},
        {"hold",
         {{0, InputEvent::MouseDown(0, p)}, {4, InputEvent::MouseUp(0, p)}},
         {"DH", "H", "H", "H", "U", "-"}},
        {"press and release in one frame",
         {{1, InputEvent::MouseDown(0, p)}, {1, InputEvent::MouseUp(0, p)}},
         {"-", "DH", "U", "-"}},
        {"two quick taps",
         {{0, InputEvent::MouseDown(0, p)},
          {0, InputEvent::MouseUp(0, p)},
          {0, InputEvent::MouseDown(0, p)},
          {0, InputEvent::MouseUp(0, p)}},
         {"DH", "U", "DH", "U", "-"}},
        {"release without press", {{1, InputEvent::MouseUp(0, p)}}, {"-", "-", "-"}},
        {"other buttons are not the pointer",
         {{0, InputEvent::MouseDown(1, p)}, {1, InputEvent::MouseUp(1, p)}},
         {"-", "-"}},
        {"touch is the pointer",
         {{1, InputEvent::TouchDown(7, p)}, {3, InputEvent::TouchUp(7, p)}},
         {"-", "DH", "H", "U", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new source starts its frames at 0 again. Input itself is not reset between cases, so
        // each timeline has to end idle; a button left down would carry over into the next case.
        source = std::make_shared<ScriptedInputSource>();
        Input::SetSource(source);
        for (auto& t : c.events)
            source->At(t.frame, t.event);
        std::vector<std::string> got;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Input::Latch();
            got.push_back(PointerCode());
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(InputTest, KeysFollowTheSameRule) {
    source->KeyDown(0, Key::Escape);
    source->KeyUp(0, Key::Escape);  // same frame: the release waits one frame
    // One call schedules both halves: down in frame 3 and up in frame 4.
    source->KeyPress(3, Key::F11);
    std::vector<std::string> esc, f11;
    std::vector<bool> any;
    for (int i = 0; i < 5; ++i) {
        Input::Latch();
        esc.push_back(KeyCode(Key::Escape));
        f11.push_back(KeyCode(Key::F11));
        any.push_back(Input::anyKeyDown());
    }
    EXPECT_EQ(esc, (std::vector<std::string>{"DH", "U", "-", "-", "-"}));
    EXPECT_EQ(f11, (std::vector<std::string>{"-", "-", "-", "DH", "U"}));
    // True in the frames where a key goes down, 0 and 3, and not in those where one is released.
    EXPECT_EQ(any, (std::vector<bool>{true, false, false, true, false}));
    EXPECT_FALSE(Input::GetKey(Key::None));
}

TEST_F(InputTest, TouchPhasesAndDeltas) {
    source->At(0, InputEvent::TouchDown(3, {10, 10}));
    source->At(1, InputEvent::TouchMove(3, {15, 12}));
    source->At(1, InputEvent::TouchDown(4, {50, 50}));
    source->At(3, InputEvent::TouchUp(3, {20, 12}));
    source->At(3, InputEvent::TouchCancel(4));

    struct Expect {
        std::vector<Touch> touches;
    };
    using P = TouchPhase;
    // The fields are id, position, delta and phase. Finger 3 moves from (10, 10) to (15, 12), a
    // delta of (5, 2), then rests with a zero delta, and its release at (20, 12) still counts as a
    // last move of (5, 0). The cancel carries no position, so finger 4 stays at (50, 50). Ended
    // and cancelled touches are listed for that one frame and are gone in the next.
    const std::vector<Expect> frames = {
        {{{3, {10, 10}, {0, 0}, P::Began}}},
        {{{3, {15, 12}, {5, 2}, P::Moved}, {4, {50, 50}, {0, 0}, P::Began}}},
        {{{3, {15, 12}, {0, 0}, P::Stationary}, {4, {50, 50}, {0, 0}, P::Stationary}}},
        {{{3, {20, 12}, {5, 0}, P::Ended}, {4, {50, 50}, {0, 0}, P::Canceled}}},
        {{}},
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        Input::Latch();
        std::vector<Touch> got;
        for (int i = 0; i < Input::touchCount(); ++i)
            got.push_back(Input::GetTouch(i));
        EXPECT_EQ(got, frames[f].touches);
    }
    EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Canceled);  // out of range: no crash
}

TEST_F(InputTest, TouchesAndMouseStandInForEachOther) {
    // A finger drives mouse button 0 and the pointer; a second finger does not
    // take the pointer over, and once the first lifts nobody is the pointer
    // until a new finger touches.
    source->At(0, InputEvent::TouchDown(1, {10, 20}));
    source->At(1, InputEvent::TouchDown(2, {300, 300}));
    source->At(2, InputEvent::TouchUp(1, {12, 22}));
    Input::Latch();
    // The finger has to show up as a mouse button without any mouse event in the script.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));
    Input::Latch();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));
    Input::Latch();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::PointerUp());
    // The release carries its own position, and the pointer takes it in the same frame in which it
    // goes up.
    EXPECT_EQ(Input::PointerPosition(), Vec2(12, 22));
    Input::Latch();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::touchCount(), 1);  // finger 2 is still down

    // The left button reads as touch 0 when no finger is down.
    Input::Reset();
    source = std::make_shared<ScriptedInputSource>();
    Input::SetSource(source);
    // One step gives a press in frame 0, a move in frame 1 and a release in frame 2, so the fourth
    // latch has nothing left to show.
    source->Drag(0, {100, 100}, {110, 100}, 1);
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 4; ++i) {
        Input::Latch();
        // Canceled is used here as the mark for "no touch"; the drag itself never produces it.
        phases.push_back(Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase::Canceled);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved,
                                               TouchPhase::Ended, TouchPhase::Canceled}));

    Input::Reset();
    Input::SetSimulateTouchesWithMouse(false);
    Input::SetSimulateMouseWithTouches(false);
    source = std::make_shared<ScriptedInputSource>();
    Input::SetSource(source);
    source->PointerDown(0, {5, 5});
    source->At(1, InputEvent::TouchDown(9, {50, 60}));
    Input::Latch();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::Latch();
    // The mouse button is still held from frame 0, yet the pointer position below comes from the
    // finger: a touch takes the pointer over from a pressed mouse.
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(5, 5));      // the finger leaves the mouse alone
    EXPECT_EQ(Input::PointerPosition(), Vec2(50, 60));  // but it is the pointer
}

TEST_F(InputTest, DragMovesFromTheSecondFrame) {
    source->Drag(0, {100, 100}, {130, 160}, 3);
    std::vector<Vec2> deltas, positions;
    for (int i = 0; i < 6; ++i) {
        Input::Latch();
        deltas.push_back(Input::PointerDelta());
        positions.push_back(Input::PointerPosition());
    }
    // The way of (30, 60) over 3 steps is (10, 20) a frame, in frames 1 to 3. The press in frame 0
    // has no delta, and the release in frame 4 happens where the last move ended.
    EXPECT_EQ(deltas, (std::vector<Vec2>{{0, 0}, {10, 20}, {10, 20}, {10, 20}, {0, 0}, {0, 0}}));
    EXPECT_EQ(positions.back(), Vec2(130, 160));
    EXPECT_TRUE(source->finished());
}

TEST_F(InputTest, SdlEventsBecomeFrames) {
    auto sdl = std::make_shared<SdlInputSource>();
    // HandleSdlEvent is not told which source to feed, so the SDL source must be the current one
    // before events are sent.
    Input::SetSource(sdl);

    // SDL counts y from the top; we count from the bottom.
    HandleSdlEvent(MouseMotion(100, 160));
    Input::Latch();
    // On a screen 960 high, y 160 from the top is 960 - 160 = 800 from the bottom.
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 800));
    EXPECT_TRUE(Input::PointerPresent());

    // A click that happens entirely between two frames is seen in two frames.
    HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 160));
    HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 120, 160));
    Input::Latch();
    EXPECT_EQ(PointerCode(), "DH");
    // The release waits together with its position: x stays at 100 in the frame of the press and
    // becomes 120 in the next.
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 800));
    Input::Latch();
    EXPECT_EQ(PointerCode(), "U");
    EXPECT_EQ(Input::PointerPosition(), Vec2(120, 800));

    // Right button maps to 1; mouse events SDL makes up from touches are dropped.
    HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT));
    // Sent in the same frame as the right button, so the check on button 0 shows that this event
    // was dropped and not merely late.
    HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Input::Latch();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // Key repeats are not presses; losing focus lets go of everything held.
    HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_w));
    Input::Latch();
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_w, true));
    HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_LCTRL));
    Input::Latch();
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyDown(Key::LeftControl));
    // No key-up or button-up was sent for W, left Ctrl or the right button pressed earlier, so the
    // releases seen below can come from nothing but the lost focus.
    HandleSdlEvent(FocusLost());
    Input::Latch();
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_TRUE(Input::GetKeyUp(Key::LeftControl));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::anyKey());

    // Touches arrive normalised, y from the top.
    HandleSdlEvent(Finger(SDL_FINGERDOWN, 0x100000005LL, 0.5f, 0.25f));
    Input::Latch();
    ASSERT_EQ(Input::touchCount(), 1);
    // 0.5 of 540 is 270; 0.25 from the top is 0.75 from the bottom, and 0.75 of 960 is 720.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(270, 720));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // A replay ignores the devices.
    Input::SetSource(std::make_shared<ScriptedInputSource>());
    HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1));
    Input::Latch();
    EXPECT_FALSE(Input::PointerDown());
}

TEST_F(InputTest, RecordingReplaysFrameForFrame) {
    auto sdl = std::make_shared<SdlInputSource>();
    Input::SetSource(sdl);
    InputRecorder recorder;
    // Input is given the address of a local object, so the recorder has to be detached before this
    // test ends; that happens right after the live frames.
    Input::SetRecorder(&recorder);

    // Live input spread over frames, with same-frame press and release,
    // touches, scroll, keys and positions that are not round numbers.
    std::vector<std::vector<SDL_Event>> live(12);
    // The index is the frame. Slots left empty are latched too, so that quiet frames are part of
    // the recording.
    live[0] = {MouseMotion(33, 77)};
    // Both events arrive before one latch, so the release is put off and shows up in frame 2.
    live[1] = {MouseButton(SDL_MOUSEBUTTONDOWN, 34, 78), MouseButton(SDL_MOUSEBUTTONUP, 34, 78)};
    live[3] = {KeyEvent(SDL_KEYDOWN, SDLK_s), KeyEvent(SDL_KEYDOWN, SDLK_LCTRL)};
    live[4] = {KeyEvent(SDL_KEYUP, SDLK_s), Finger(SDL_FINGERDOWN, 2, 0.1234567f, 0.7654321f)};
    live[5] = {Finger(SDL_FINGERMOTION, 2, 0.2f, 0.7f), Finger(SDL_FINGERDOWN, 5, 0.9f, 0.1f)};
    // Finger 2 lifts by itself, while finger 5 is still down when focus goes. Frame 7 therefore
    // holds one Ended and one Canceled touch, and left Ctrl from frame 3 is let go as well.
    live[7] = {Finger(SDL_FINGERUP, 2, 0.3f, 0.6f), FocusLost()};
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -1.5f;
    live[8] = {wheel, MouseButton(SDL_MOUSEBUTTONDOWN, 500, 900)};
    live[10] = {MouseMotion(501, 1), MouseButton(SDL_MOUSEBUTTONUP, 502, 2)};

    std::vector<InputFrame> original;
    for (auto& events : live) {
        for (auto& e : events)
            HandleSdlEvent(e);
        Input::Latch();
        // A copy is kept for every frame, as the next latch replaces the state.
        original.push_back(Input::raw());
    }
    Input::SetRecorder(nullptr);
    // The fixture holds what it claims: a split click, a lift and a cancel.
    EXPECT_TRUE(original[1].mouseDown[0]);
    EXPECT_TRUE(original[2].mouseUp[0]);
    ASSERT_EQ(original[7].touches.size(), 2u);
    EXPECT_EQ(original[7].touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(original[7].touches[1].phase, TouchPhase::Canceled);

    // Through the text form, as --record and --replay do.
    const std::string path = ::testing::TempDir() + "/breakin_input_record.txt";
    std::string error;
    ASSERT_TRUE(recorder.script().Save(path, error)) << error;
    InputScript loaded;
    ASSERT_TRUE(loaded.Load(path, error)) << error;
    // The script is in memory by now, so the file can go before any check that might fail.
    std::remove(path.c_str());
    // Compared before the replay, so that a loss in the text form is told apart from a fault in
    // playing it back.
    EXPECT_EQ(loaded, recorder.script());

    // The live run started from a reset Input. The replay has to as well, or a leftover mouse
    // position could make its first frames differ.
    Input::Reset();
    Input::SetSource(std::make_shared<ScriptedInputSource>(loaded));
    for (size_t f = 0; f < original.size(); ++f) {
        SCOPED_TRACE(f);
        Input::Latch();
        EXPECT_EQ(Input::raw(), original[f]);
    }
}

TEST_F(InputTest, MalformedScriptsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "line 1: not an input script"},
        {"hello 1\n", "line 1: not an input script"},
        {"breakin-input 2\n", "line 1: unsupported version 2"},
        {"breakin-input 1\n0 wiggle 1 2\n", "line 2: unknown event 'wiggle'"},
        {"breakin-input 1\n# c\n\n0 mouse_move 1\n", "line 4: mouse_move takes 2 values, got 1"},
        {"breakin-input 1\n0 key_down Hyper\n", "line 2: unknown key 'Hyper'"},
        {"breakin-input 1\n5 key_down A\n4 key_up A\n", "line 3: frames out of order"},
        {"breakin-input 1\nx mouse_move 1 2\n", "line 2: bad frame 'x'"},
        {"breakin-input 1\n0 mouse_down 0 1 nan\n", "line 2: bad position"},
        {"breakin-input 1\n0 touch_cancel -1\n", "line 2: bad index '-1'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript s;
        s.Add(0, InputEvent::KeyDown(Key::A));
        std::string error;
        EXPECT_FALSE(s.FromText(c.text, error));
        // The whole text has to match, so changing the wording of a parser message means changing
        // this table too.
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(s.events().size(), 1u);  // a failed load leaves the script as it was
    }
    InputScript s;
    std::string error;
    // A file that cannot be read has no line to name, so the message gives the path instead.
    EXPECT_FALSE(s.Load("/nonexistent/breakin/input.txt", error));
    EXPECT_EQ(error, "cannot read /nonexistent/breakin/input.txt");
}

class InputEngineTest : public EngineTest {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

namespace {
// Reads the pointer in Update, as game code does.
class PointerReader : public Component {
    BREAKIN_COMPONENT(PointerReader)
public:
    // One entry per Update. The readers are created before the first frame runs, so the index is
    // also the frame number.
    std::vector<std::string> seen;
    void Update() override { seen.push_back(PointerCode()); }
};
}  // namespace
BREAKIN_REGISTER_COMPONENT(PointerReader)

TEST_F(InputEngineTest, LatchedOnceAFrameBeforeUpdates) {
    Input::Attach(engine());
    Input::Attach(engine());  // harmless: still one latch a frame
    auto src = std::make_shared<ScriptedInputSource>();
    Input::SetSource(src);
    auto* a = engine().CreateObject("a")->AddComponent<PointerReader>();
    auto* b = engine().CreateObject("b")->AddComponent<PointerReader>();
    // Press in frame 1 and release in frame 2.
    src->Tap(1, {10, 10});
    Frames(4);
    const std::vector<std::string> expected = {"-", "DH", "U", "-"};
    EXPECT_EQ(a->seen, expected);
    // Both readers must see the same codes: if reading used up the press, or each Update latched
    // anew, the second one would differ.
    EXPECT_EQ(b->seen, expected);
    // The source counts latches. Four frames must give 4; a second latch from the repeated Attach
    // would have given 8.
    EXPECT_EQ(src->frame(), 4);

    // Queued while a frame runs: applies in the next frame.
    src->Queue(InputEvent::MouseDown(0, {1, 1}));
    // Queue takes no frame number, unlike At: the event goes to whichever latch comes next, here
    // the fifth.
    Frames(1);
    EXPECT_EQ(a->seen.back(), "DH");
}
