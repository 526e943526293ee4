#pragma once
// On-screen counters for watching the running game: frame rate, memory, time since start-up,
// pre-formatted numbers, and a frame-rate request. Each counter updates its label once a period
// (twice a second by default), never every frame.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class TextLabel;
}

namespace Orvik {

class FPSCounter : public engine::Component {
  public:
    static constexpr int MaxFpsShown = 120;
    float frequency = 0.5f;
    std::string format = "{0} fps";
    engine::Ref<engine::TextLabel> text;
    std::vector<std::string> textStrings;  // format applied to 0..119, made once

    int FramesPerSec() const { return framesPerSec_; }
    // The entry shown for a measured rate.
    static int shownIndex(int fps);

    void describe(engine::FieldVisitor& v) override;
    void start() override;

  private:
    engine::Task run();
    int framesPerSec_ = 0;
};

class MemoryCounter : public engine::Component {
  public:
    float frequency = 0.5f;
    std::string format = "{0} / {1} mb";  // resident, and the most resident so far
    engine::Ref<engine::TextLabel> text;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    // Whole mebibytes of the process: resident now and at its peak (0 where unknown).
    static void residentMegabytes(long& resident, long& peak);

  private:
    engine::Task run();
};

class TimeCounter : public engine::Component {
  public:
    float frequency = 0.5f;
    std::string format = "{0:D2}m:{1:D2}s";  // whole hours are not shown
    engine::Ref<engine::TextLabel> text;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    static std::string compose(const std::string& format, double seconds);

  private:
    engine::Task run();
};

class TimeText : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> text;
    std::string format = "0";
    int max = 60;
    std::vector<std::string> strings;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    // 0..max-1 swap a prepared text; other values are formatted on the spot.
    void UpdateText(int time);

  private:
    void prepare();
};

class TargetFPS : public engine::Component {
  public:
    int targetFramerate = 60;

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
};

}  // namespace Orvik
