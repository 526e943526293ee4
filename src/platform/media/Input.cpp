/*
 * Holds one frame's touches, keys, buttons and wheel between the front end that writes them and
 * the interface and game that read them. beginFrame has to run before the frame's own events: it
 * drops what ended, clears the edges and replays events held back from the frame before. Claims
 * hide touches and keys from the game-side getters while the raw state stays readable. The URL
 * opener and the quit flag are kept apart from Input, each behind its own accessor.
 */
#include "platform/media/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Reset.h"

namespace engine {

namespace {
bool isEnd(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}
}  // namespace

// The pointer goes into touches_, so a push or erase there can invalidate it; use it at once and
// do not keep it.
Touch* Input::findTouch(int fingerId) {
    const auto it = touchAt_.find(fingerId);
    return it == touchAt_.end() ? nullptr : &touches_[it->second];
}

// With no finger claimed the real list is returned without a copy. Otherwise the filtered copy is
// rebuilt only if an event, a claim or a new frame has marked it stale.
const std::vector<Touch>& Input::touches() const {
    if (claimed_.empty()) return touches_;
    if (viewStale_) refreshGameView();
    return gameView_;
}

void Input::beginFrame() {
    // A claimed finger whose touch ended last frame is free again.
    std::erase_if(claimed_, [this](int id) {
        // This lookup goes through touchAt_, so it has to run before the erase below shifts the
        // touches. Freeing the finger before the replay also means a new touch with the same id
        // starts unclaimed.
        const Touch* t = findTouch(id);
        return !t || isEnd(t->phase);
    });
    // A claim outlasts the release until here, so the game does not see the key-up edge either.
    for (int k = 0; k < kKeys; ++k)
        if (keysClaimed_[k] && !keys_[k]) keysClaimed_[k] = false;
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return isEnd(t.phase); }),
                   touches_.end());
    // Erasing moves later touches down: with fingers 4, 7 and 9 at places 0, 1 and 2, dropping 7
    // puts 9 at place 1. The map is therefore built anew.
    touchAt_.clear();
    for (std::size_t i = 0; i < touches_.size(); ++i) touchAt_[touches_[i].fingerId] = i;
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    std::fill(std::begin(keysUp_), std::end(keysUp_), false);
    std::fill(std::begin(buttonsDown_), std::end(buttonsDown_), false);
    std::fill(std::begin(buttonsUp_), std::end(buttonsUp_), false);
    wheelDelta_ = {};

    // Replaying can defer an event again, so the queue is emptied into a local list first; walking
    // deferred_ itself would append to the vector being read. It comes after the phases turn
    // Stationary, or an end held back behind a Began would be held back again.
    std::vector<TouchEvent> events;
    events.swap(deferred_);
    for (const TouchEvent& e : events) touch(e.fingerId, e.position, e.phase);
    viewStale_ = true;
}

void Input::touch(int fingerId, Vec2 pixels, TouchPhase phase) {
    applyTouch(fingerId, pixels, phase);
    viewStale_ = true;
}

void Input::applyTouch(int fingerId, Vec2 pixels, TouchPhase phase) {
    Touch* t = findTouch(fingerId);
    // The finger's touch ended this frame: whatever follows belongs to the next one.
    if (t && isEnd(t->phase)) {
        deferred_.push_back({fingerId, pixels, phase});
        return;
    }
    if (!t) {
        if (isEnd(phase)) return;  // nothing to end
        // Taken before the push, so it is the index the new touch will get.
        touchAt_[fingerId] = touches_.size();
        touches_.push_back({fingerId, pixels, {}, TouchPhase::Began});
        return;
    }
    // Moves within a frame add up: x going from 10 to 14 to 20 leaves a delta of 10, with the
    // position at 20.
    t->deltaPosition += pixels - t->position;
    t->position = pixels;
    if (t->phase == TouchPhase::Began) {
        if (isEnd(phase)) deferred_.push_back({fingerId, pixels, phase});
        return;  // the start stays visible for this frame
    }
    if (isEnd(phase)) {
        t->phase = phase;
    } else if (phase == TouchPhase::Moved || phase == TouchPhase::Began) {
        t->phase = TouchPhase::Moved;
    }
    // A Stationary report never hides a move made earlier in the frame.
}

namespace {
bool validKey(Key key) {
    const int k = static_cast<int>(key);
    return k >= 0 && k < static_cast<int>(Key::Count);
}
}  // namespace

void Input::keyDown(Key key) {
    if (!validKey(key)) return;
    const auto k = static_cast<std::size_t>(key);
    if (keys_[k]) return;  // key repeat is not a new press
    keys_[k] = true;
    keysDown_[k] = true;
}

void Input::keyUp(Key key) {
    if (!validKey(key)) return;
    const auto k = static_cast<std::size_t>(key);
    if (!keys_[k]) return;
    keys_[k] = false;
    keysUp_[k] = true;
}

// The position is taken even when the button is out of range or has not changed; an edge is set
// only on a real change.
void Input::mouseButton(int button, bool down, Vec2 pixels) {
    mousePosition_ = pixels;
    if (button < 0 || button >= kButtons) return;
    const auto b = static_cast<std::size_t>(button);
    if (buttons_[b] == down) return;
    buttons_[b] = down;
    (down ? buttonsDown_ : buttonsUp_)[b] = true;
}

// A 900 x 1600 screen has aspect 0.56, below 4/3, so the band is 675 high and starts at
// floor(462.5) = 462. A 1280 x 720 screen is returned whole. Sizes below 1 count as 1, which keeps
// the division defined.
Rect Input::worldViewFor(int w, int h) {
    const float fw = static_cast<float>(std::max(w, 1));
    const float fh = static_cast<float>(std::max(h, 1));
    if (fw / fh >= kNarrowestWorldAspect) return {0.0f, 0.0f, fw, fh};
    const float band = std::round(fw / kNarrowestWorldAspect);
    return {0.0f, std::floor((fh - band) * 0.5f), fw, band};
}

void Input::setScreen(int widthPixels, int heightPixels, float dpi) {
    // A minimised window reports 0 x 0; keep a usable size for the conversions that divide by it.
    screenWidth_ = std::max(widthPixels, 1);
    screenHeight_ = std::max(heightPixels, 1);
    // A zero or negative dpi means unknown here and keeps the previous value.
    screenDpi_ = dpi > 0.0f ? dpi : screenDpi_;
}

bool Input::getKey(Key key) const {
    return validKey(key) && keys_[static_cast<std::size_t>(key)] &&
           !keysClaimed_[static_cast<std::size_t>(key)];
}
bool Input::getKeyDown(Key key) const {
    return validKey(key) && keysDown_[static_cast<std::size_t>(key)] &&
           !keysClaimed_[static_cast<std::size_t>(key)];
}
bool Input::getKeyUp(Key key) const {
    return validKey(key) && keysUp_[static_cast<std::size_t>(key)] &&
           !keysClaimed_[static_cast<std::size_t>(key)];
}
bool Input::keyDownRaw(Key key) const {
    return validKey(key) && keysDown_[static_cast<std::size_t>(key)];
}
bool Input::keyRaw(Key key) const {
    return validKey(key) && keys_[static_cast<std::size_t>(key)];
}
// Claiming a key that is not held hides only this frame's edges, as the next beginFrame drops the
// claim.
void Input::claimKey(Key key) {
    if (validKey(key)) keysClaimed_[static_cast<std::size_t>(key)] = true;
}

// A finger without a touch cannot be claimed, so a late claim does not swallow that finger's next
// touch.
void Input::claimTouch(int fingerId) {
    if (findTouch(fingerId)) claimed_.insert(fingerId);
    viewStale_ = true;
}

bool Input::touchClaimed(int fingerId) const {
    return claimed_.count(fingerId) > 0;
}

void Input::refreshGameView() const {
    gameView_.clear();
    viewStale_ = false;
    for (const Touch& t : touches_)
        if (!touchClaimed(t.fingerId)) gameView_.push_back(t);
}
bool Input::getMouseButton(int button) const {
    return button >= 0 && button < kButtons && buttons_[static_cast<std::size_t>(button)];
}
bool Input::getMouseButtonDown(int button) const {
    return button >= 0 && button < kButtons && buttonsDown_[static_cast<std::size_t>(button)];
}
bool Input::getMouseButtonUp(int button) const {
    return button >= 0 && button < kButtons && buttonsUp_[static_cast<std::size_t>(button)];
}

// Everything returns to the declared defaults, including screen size, joystick names and language,
// so the front end has to supply those again.
void Input::reset() {
    *this = Input();
}

Input& input() {
    static Input instance;
    return instance;
}

static ResetHook inputReset([] { input().reset(); });

namespace {
// Kept out of Input, whose reset must not forget the front end it runs in.
std::function<bool(const std::string&)>& urlOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
}  // namespace

void setUrlOpener(std::function<bool(const std::string&)> opener) {
    urlOpener() = std::move(opener);
}

bool& quitFlag() {
    static bool quit = false;
    return quit;
}
ResetHook quitReset([] { quitFlag() = false; });

void requestQuit() {
    log().message("Quit requested");
    // Only raises the flag, which stays up until the reset hook lowers it; the front end has to
    // poll quitRequested.
    quitFlag() = true;
}

bool quitRequested() {
    return quitFlag();
}

void openURL(const std::string& url) {
    log().message("Open URL " + url);
    // The opener is tested first because calling an empty std::function throws. Having none gives
    // no warning.
    if (urlOpener() && !urlOpener()(url)) log().warning("Could not open " + url);
}

}  // namespace engine
