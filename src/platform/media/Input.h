#pragma once
// Input state for one frame, fed by whichever front end runs (the desktop window, the simulator's
// tap file, a test). Positions are pixels with the origin at the bottom left, y up.
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Space,
    Return,
    Escape,
    Backspace,
    F11,
    A,
    D,
    R,
    P,
    Tab,
    JoystickButton0,
    JoystickButton1,
    JoystickButton2,
    JoystickButton3,
    JoystickButton4,
    JoystickButton5,
    JoystickButton6,
    JoystickButton7,
    JoystickButton8,
    JoystickButton9,
    F3,  // the debug overlay
    Count
};

class Input {
  public:
    // Front end side ------------------------------------------------------------------------
    // Starts a frame: touches that ended last frame are dropped, the others become Stationary,
    // and the key and button edges of last frame are cleared.
    void beginFrame();
    // A touch event of this frame. A Began for a finger already down is treated as Moved, a
    // Moved or Stationary for a finger not down as Began, an end for a finger not down is dropped.
    // A touch shows one phase per frame, so a touch that begins and ends within one frame shows
    // Began now and its end in the next frame (a quick tap is never lost).
    void touch(int fingerId, Vec2 pixels, TouchPhase phase);
    void keyDown(Key key);
    void keyUp(Key key);
    void mouseButton(int button, bool down, Vec2 pixels);
    void mouseMove(Vec2 pixels) {
        mousePosition_ = pixels;
        mousePresent_ = true;
    }
    // Wheel notches turned this frame (y up is away from the user, x right), at the mouse
    // position; several events in one frame add up.
    void mouseWheel(Vec2 notches) {
        wheelDelta_ += notches;
        mousePresent_ = true;
    }
    void setJoystickNames(std::vector<std::string> names) { joystickNames_ = std::move(names); }
    void setScreen(int widthPixels, int heightPixels, float dpi);
    void setSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }

    // Interface side (the event system) ------------------------------------------------------
    // Every touch of the frame, those the interface took included.
    const std::vector<Touch>& allTouches() const { return touches_; }
    // The interface takes the finger until its touch ends: the game side no longer shows it.
    void claimTouch(int fingerId);
    bool touchClaimed(int fingerId) const;
    // The interface takes a key until it is released: the game sees no press, hold or release.
    void claimKey(Key key);
    // Edges and state whether or not the interface took them.
    bool keyDownRaw(Key key) const;
    bool keyRaw(Key key) const;
    // A pointing device moves over the screen (the desktop's mouse), so hover means something.
    bool mousePresent() const { return mousePresent_; }

    // Game side -----------------------------------------------------------------------------
    // The touches the interface did not take.
    int touchCount() const { return static_cast<int>(touches().size()); }
    const Touch& getTouch(int index) const { return touches()[static_cast<std::size_t>(index)]; }
    const std::vector<Touch>& touches() const;
    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return mousePosition_; }
    // The wheel notches of this frame (zero when it did not turn).
    Vec2 mouseScrollDelta() const { return wheelDelta_; }
    const std::vector<std::string>& joystickNames() const { return joystickNames_; }
    // Levels are made for screens from this aspect (width over height) up: a taller or narrower
    // screen shows the world in a band of this aspect across its middle (bars above and below),
    // so both runners stay in view. The interface still covers the whole screen.
    static constexpr float kNarrowestWorldAspect = 4.0f / 3.0f;
    // The band the world is drawn in, pixels from the bottom left: the whole screen, or less.
    static Rect worldViewFor(int widthPixels, int heightPixels);
    Rect worldView() const { return worldViewFor(screenWidth_, screenHeight_); }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    float screenDpi() const { return screenDpi_; }
    // The device's locale as it reports it ("nb_NO", "en", ...; "" when unknown).
    const std::string& systemLanguage() const { return systemLanguage_; }

    void reset();

  private:
    static constexpr int kKeys = static_cast<int>(Key::Count);
    static constexpr int kButtons = 3;
    struct TouchEvent {
        int fingerId;
        Vec2 position;
        TouchPhase phase;
    };
    Touch* findTouch(int fingerId);
    void refreshGameView() const;
    void applyTouch(int fingerId, Vec2 pixels, TouchPhase phase);

    std::vector<Touch> touches_;
    // Finger id -> its place in touches_: thousands of fingers in a frame must not cost a walk
    // over all of them each.
    std::unordered_map<int, std::size_t> touchAt_;
    std::vector<TouchEvent> deferred_;  // events for the next frame (see touch())
    std::unordered_set<int> claimed_;   // fingers the interface took
    // touches_ without the claimed fingers, while any are; made again when next read.
    mutable std::vector<Touch> gameView_;
    mutable bool viewStale_ = false;
    bool keysClaimed_[kKeys] = {};
    bool mousePresent_ = false;
    bool keys_[kKeys] = {};
    bool keysDown_[kKeys] = {};
    bool keysUp_[kKeys] = {};
    bool buttons_[kButtons] = {};
    bool buttonsDown_[kButtons] = {};
    bool buttonsUp_[kButtons] = {};
    Vec2 mousePosition_{};
    Vec2 wheelDelta_{};
    std::vector<std::string> joystickNames_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    float screenDpi_ = 96.0f;
    std::string systemLanguage_;
};

Input& input();

// Opens an address in the device's browser. The desktop front end sets the opener; without one
// (headless, tests) the address is only logged. The opener answers false when it failed.
void setUrlOpener(std::function<bool(const std::string&)> opener);
void openURL(const std::string& url);

// Asks the front end to close the game after this frame (a player's confirmed Quit).
void requestQuit();
bool quitRequested();

}  // namespace engine
