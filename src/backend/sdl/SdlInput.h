#pragma once
// Turns SDL's events into the engine's input: the mouse and touch fingers into touches (pixels
// from the bottom left), keys, game controllers (picked up and dropped while the game runs), and
// the window's focus. Touches SDL synthesises from the mouse, and mouse events it synthesises
// from touches, are dropped, so no press counts twice.
//
// Controller buttons, as the engine's joystick buttons:
//   right shoulder -> JoystickButton0 ("Jump1", the front runner)
//   left shoulder  -> JoystickButton1 ("Jump2", the rear runner)
//   A, B, X, Y -> 2, 3, 4, 5; Back -> 6; Start -> 7; left stick -> 8; right stick -> 9
//   the pad -> the arrow keys
// Escape and Start go to the interface like any key: they press the cancel button of the
// topmost canvas that has one (the pause button in a level).
#include <cstdint>
#include <map>
#include <string>

#include "platform/media/Input.h"

struct SDL_Window;
union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace backend {

// The window's drawable pixels as one pump sees them.
struct PixelFrame {
    float scale = 1.0f;  // drawable pixels per window point (high DPI)
    int width = 1;
    int height = 1;
};

struct WindowActions {
    bool quit = false;
    bool toggleFullscreen = false;
    bool focusLost = false;
    bool focusGained = false;
};

class SdlInput {
  public:
    // The mouse is one more finger, with the id the game's input gives it.
    static constexpr int kMouseFingerId = -1;

    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Reads DATA/gamecontrollerdb.txt when it is there; controllers already plugged in arrive as
    // device events on the first pump.
    void loadControllerMappings(const std::string& dataDir);
    // Reads every pending event into the input; window-level requests are returned.
    WindowActions pump(SDL_Window* window, engine::Input& input);
    int controllerCount() const { return static_cast<int>(controllers_.size()); }

  private:
    int fingerFor(std::int64_t touch, std::int64_t finger, bool create);
    void publishNames(engine::Input& input) const;
    void mouseEvent(const SDL_Event& e, const PixelFrame& frame, engine::Input& input);
    void fingerEvent(const SDL_Event& e, const PixelFrame& frame, engine::Input& input);
    void controllerEvent(const SDL_Event& e, engine::Input& input);

    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
    std::map<std::int32_t, SDL_GameController*> controllers_;  // by joystick instance id
    bool mouseDown_ = false;
};

// The system's preferred locale, "nb_NO" or "en" ("" when it names none).
std::string systemLanguage();

}  // namespace backend
