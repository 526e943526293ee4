#pragma once
// Input tuning: a drag threshold that follows the screen's density, a field to adjust it on the
// device, and random taps through the real input path for unattended runs.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"

namespace engine {
class Engine;
class Input;
class TextLabel;
}  // namespace engine

namespace Orvik {

class TimeText;

class EventSystem : public engine::Component {
  public:
    enum class Platform { Desktop, Android, WindowsStoreArm, Other };
    static constexpr int OneDPIScreen = 160;
    // Where we run; the desktop's threshold follows its display's density like a phone's.
    static Platform platform;

    int dragThresholdAndroid = 7;   // pixels at 160 dpi
    int dragThresholdWindows = 25;  // pixels

    int DragThresholdAndroid() const { return dragThresholdAndroid; }
    void setDragThresholdAndroid(int pixels) { dragThresholdAndroid = pixels; }
    // The larger of base and base scaled from 160 dpi to this screen, rounded.
    static int densityThreshold(int base, float dpi);
    // The back or escape key went down this frame.
    static bool IsBackButtonDown();

    void describe(engine::FieldVisitor& v) override;
    void onEnable() override { apply(); }
    void update() override { apply(); }
    void apply() const;
};

class OrvikInputModule : public engine::Component {
  public:
    static constexpr int kFingerId = 7;  // not a finger the desktop or the taps files use

    bool fakeIt = false;
    float delayBetweenfakeInput = 1.0f;  // seconds of game time, at most, between taps
    engine::Vec2 randomMousePos{};
    float delayUntilNext = 0.0f;  // game time of the next tap

    void describe(engine::FieldVisitor& v) override;
    bool ShowSlider() const { return !fakeIt; }
    void seed(std::uint64_t s) { random_.seed(s); }
    // A tap at a random place when one is due: down now, up in the next frame. Its own generator,
    // so that the game's random numbers run as they would under a player.
    void feed(engine::Input& input, float time);
    std::uint64_t taps() const { return taps_; }

    // A kept object with a module feeding taps on every frame of this engine, after whatever
    // the front end feeds.
    static OrvikInputModule* installRandomTaps(engine::Engine& engine, std::uint64_t seed,
                                               float delay = 1.0f);

  private:
    engine::Random random_;
    std::uint64_t taps_ = 0;
};

class AndroidDragTresholdInput : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> field;  // what the player types
    engine::Ref<TimeText> actual;
    engine::Ref<EventSystem> eventSystem;

    void describe(engine::FieldVisitor& v) override;
    void onEnable() override;
    void update() override;
    // A 32-bit whole number becomes the threshold; anything else changes nothing.
    void UpdateThreshold(const std::string& text);
};

}  // namespace Orvik
