/*
 * Drains SDL's event queue and hands each event to a helper for its device, which turns it into
 * keys, touches, mouse moves or wheel steps on engine::Input. Requests that concern the window are
 * collected as flags and returned to the caller. Finger ids, open controllers and the state of the
 * left mouse button persist between pumps, because a movement or release has to be matched with a
 * press seen earlier. Mappings should be loaded before the first pump, so that SDL knows them when
 * the device events open the controllers.
 */
#include "backend/sdl/SdlInput.h"

#include <SDL.h>

#include <filesystem>

#include "platform/core/Log.h"

namespace backend {

namespace {

// Measures the window in both pixels and points, because SDL reports mouse positions in points
// while the engine takes pixels. A window 1440 points and 2880 pixels wide gives a scale of 2.
// Width and height are held at 1 or more, and a width of zero points gives scale 1 instead of a
// division by zero.
PixelFrame frameOf(SDL_Window* window) {
    PixelFrame f;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    SDL_GetWindowSize(window, &ww, &wh);
    f.width = std::max(pw, 1);
    f.height = std::max(ph, 1);
    f.scale = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    return f;
}

// Window points, y down, to pixels from the bottom left.
engine::Vec2 fromWindow(const PixelFrame& f, int x, int y) {
    // With scale 2 and a height of 1800 pixels, the window point (100, 50) becomes (200, 1700).
    return {static_cast<float>(x) * f.scale,
            static_cast<float>(f.height) - static_cast<float>(y) * f.scale};
}

// Works on scancodes, which name a key's physical position, so A and D stay under the same fingers
// on every keyboard layout. The key is written only when the result is true.
bool keyFor(SDL_Scancode code, engine::Key& key) {
    using engine::Key;
    switch (code) {
        case SDL_SCANCODE_LEFT:
            key = Key::LeftArrow;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::RightArrow;
            return true;
        case SDL_SCANCODE_UP:
            key = Key::UpArrow;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::DownArrow;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            key = Key::Return;
            return true;
        case SDL_SCANCODE_ESCAPE:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_TAB:
            key = Key::Tab;
            return true;
        case SDL_SCANCODE_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDL_SCANCODE_F11:
            key = Key::F11;
            return true;
        case SDL_SCANCODE_F3:
            key = Key::F3;
            return true;
        case SDL_SCANCODE_A:
            key = Key::A;
            return true;
        case SDL_SCANCODE_D:
            key = Key::D;
            return true;
        case SDL_SCANCODE_R:
            key = Key::R;
            return true;
        case SDL_SCANCODE_P:
            key = Key::P;
            return true;
        default:
            return false;
    }
}

// Returns false and leaves the key unwritten for a button without a mapping, so the caller must
// test the result before using the key.
bool buttonFor(Uint8 button, engine::Key& key) {
    using engine::Key;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            key = Key::JoystickButton0;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            key = Key::JoystickButton1;
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            key = Key::JoystickButton2;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            key = Key::JoystickButton3;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            key = Key::JoystickButton4;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            key = Key::JoystickButton5;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            key = Key::JoystickButton6;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            key = Key::JoystickButton7;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            key = Key::JoystickButton8;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            key = Key::JoystickButton9;
            return true;
        // The pad moves the interface's focus as the arrow keys do.
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = Key::LeftArrow;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = Key::RightArrow;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = Key::UpArrow;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = Key::DownArrow;
            return true;
        default:
            return false;
    }
}

// True for the press that asks for full screen (F11).
bool keyEvent(const SDL_Event& e, engine::Input& input) {
    const bool down = e.type == SDL_KEYDOWN;
    engine::Key key;
    // Auto-repeated presses reach keyDown as well; only the full-screen request below filters them
    // out.
    if (keyFor(e.key.keysym.scancode, key)) down ? input.keyDown(key) : input.keyUp(key);
    // Without the repeat test, holding F11 would ask for a switch again and again.
    return down && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11;
}

}  // namespace

// Closes whatever is still plugged in. This has to run before SDL shuts its controller subsystem
// down, because the handles belong to it.
SdlInput::~SdlInput() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

void SdlInput::loadControllerMappings(const std::string& dataDir) {
    const std::string path = dataDir + "/gamecontrollerdb.txt";
    std::error_code ec;
    // The overload with an error code does not throw, so a path that cannot be examined is treated
    // like an absent file: no log line, and SDL's built-in mappings stay in use.
    if (!std::filesystem::exists(path, ec)) return;
    const int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    // SDL returns -1 on failure and otherwise the number of mappings added, so zero still counts
    // as success.
    if (added < 0)
        engine::log().warning("Input: " + path + " cannot be read (" + SDL_GetError() + ")");
    else
        engine::log().message("Input: " + std::to_string(added) + " controller mappings from " +
                              path);
}

// Maps SDL's pair of touch device and finger to the small id the engine sees. With create set, an
// unknown pair gets a new id; without it the result is -2, which cannot be confused with the
// mouse's id of -1.
int SdlInput::fingerFor(std::int64_t touch, std::int64_t finger, bool create) {
    const auto key = std::make_pair(touch, finger);
    if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
    if (!create) return -2;
    // The lowest id not held by another finger, as touch screens number them.
    int id = 0;
    // Tries ids upwards from 0 until no finger holds the candidate. With ids 0 and 2 held, the
    // next finger gets 1.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [k, v] : fingers_) taken = taken || v == id;
        if (!taken) break;
    }
    fingers_[key] = id;
    return id;
}

// Sends the whole list anew, ordered by instance id, so it must be called after each change to
// controllers_.
void SdlInput::publishNames(engine::Input& input) const {
    std::vector<std::string> names;
    for (const auto& [id, c] : controllers_) {
        const char* name = SDL_GameControllerName(c);
        names.push_back(name ? name : "Controller");
    }
    input.setJoystickNames(std::move(names));
}

// Runs until the queue is empty. The flags only ever turn on, so several events of one kind in a
// pump merge into one request, and a pump can report focus both lost and gained.
WindowActions SdlInput::pump(SDL_Window* window, engine::Input& input) {
    WindowActions actions;
    // Measured once, so all positions in this pump are converted with the same size and scale.
    const PixelFrame frame = frameOf(window);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                actions.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) actions.focusLost = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) actions.focusGained = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (keyEvent(e, input)) actions.toggleFullscreen = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEWHEEL:
                mouseEvent(e, frame, input);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                fingerEvent(e, frame, input);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                controllerEvent(e, input);
                break;
            default:
                break;
        }
    }
    return actions;
}

void SdlInput::mouseEvent(const SDL_Event& e, const PixelFrame& frame, engine::Input& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as a finger, and presses SDL derived from a real touch are
            // left to fingerEvent.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            // The pointer is moved first, so it is already at the place of the press when the
            // touch is reported.
            input.mouseMove(fromWindow(frame, e.button.x, e.button.y));
            input.touch(kMouseFingerId, fromWindow(frame, e.button.x, e.button.y),
                        mouseDown_ ? engine::TouchPhase::Began : engine::TouchPhase::Ended);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            input.mouseMove(fromWindow(frame, e.motion.x, e.motion.y));
            // Motion counts as a touch only while the left button is held; otherwise it just moves
            // the pointer.
            if (mouseDown_)
                input.touch(kMouseFingerId, fromWindow(frame, e.motion.x, e.motion.y),
                            engine::TouchPhase::Moved);
            return;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // Taken as reported, natural scrolling included: the user chose that sense.
            input.mouseWheel({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            return;
        default:
            return;
    }
}

void SdlInput::fingerEvent(const SDL_Event& e, const PixelFrame& frame, engine::Input& input) {
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives finger positions as fractions of the window with y down, so they are multiplied by
    // the pixel size directly and need no scale. At a height of 800, y = 0.25 becomes 600 from the
    // bottom.
    const engine::Vec2 pixels{e.tfinger.x * static_cast<float>(frame.width),
                              (1.0f - e.tfinger.y) * static_cast<float>(frame.height)};
    // Only a press may create an id; a movement or release must belong to a finger already known.
    const int id = fingerFor(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
    if (id < 0) return;  // a finger that went down before the window saw it
    if (e.type == SDL_FINGERDOWN) {
        input.touch(id, pixels, engine::TouchPhase::Began);
    } else if (e.type == SDL_FINGERMOTION) {
        input.touch(id, pixels, engine::TouchPhase::Moved);
    } else {
        input.touch(id, pixels, engine::TouchPhase::Ended);
        // The id is freed after the end of the touch has been reported, so the next finger down
        // can reuse it.
        fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
    }
}

void SdlInput::controllerEvent(const SDL_Event& e, engine::Input& input) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device, `which` is an index into the current device list, but for a removed
        // one it is the instance id. The map is therefore keyed by the instance id, which is read
        // from the opened controller.
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) return;
        const auto id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (controllers_.count(id)) {
            // SDL counts opens of one device, so this close gives back only the extra one and the
            // stored handle stays open.
            SDL_GameControllerClose(c);  // the same device reported again
        } else {
            controllers_[id] = c;
            publishNames(input);
        }
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
            publishNames(input);
        }
    } else {
        engine::Key key;
        // The event's controller id is not consulted, so buttons on all open controllers feed the
        // same keys.
        if (buttonFor(e.cbutton.button, key))
            e.type == SDL_CONTROLLERBUTTONDOWN ? input.keyDown(key) : input.keyUp(key);
    }
}

// Takes the first entry of SDL's list, which is in order of preference. Language "nb" with country
// "NO" gives "nb_NO"; without a country the language stands alone.
std::string systemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string locale;
    if (locales && locales[0].language) {
        locale = locales[0].language;
        if (locales[0].country) locale += std::string("_") + locales[0].country;
    }
    // The list is the caller's to free, and its strings go with it, hence the copy into `locale`
    // first. SDL_free accepts null.
    SDL_free(locales);
    return locale;
}

}  // namespace backend
