#pragma once
// Components for the engine tests: a recorder of the hooks it receives, a probe with a field of
// every kind, and a marker to find by type.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Fields.h"

namespace enginetest {

// "Object.hook" lines in call order; cleared by every new Engine.
std::vector<std::string>& journal();
void note(const std::string& line);

class Recorder : public engine::Component {
  public:
    void awake() override { say("awake"); }
    void onEnable() override { say("onEnable"); }
    void start() override { say("start"); }
    void fixedUpdate() override { say("fixedUpdate"); }
    void update() override {
        say("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { say("lateUpdate"); }
    void onDisable() override { say("onDisable"); }
    void onDestroy() override { say("onDestroy"); }

    std::function<void(Recorder&)> onUpdate;  // runs inside update()

  private:
    void say(const char* hook) { note(gameObject()->name + "." + hook); }
};

class Marker : public engine::Component {
  public:
    int id = 0;
    void describe(engine::FieldVisitor& v) override { v.field("id", id); }
};

enum class Mode { Walk, Run, Fly };

class Probe : public engine::Component {
  public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    engine::Vec2 offset{};
    engine::Vec3 point{};
    engine::Rgba tint{};
    engine::Color32 paint{};
    engine::TemplateRef spawn;
    Mode mode = Mode::Walk;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> kinds;
    std::vector<engine::Vec2> points;
    std::vector<engine::Vec3> route;
    std::vector<engine::Rgba> colors;
    std::vector<engine::TemplateRef> spawns;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> partner;
    engine::Ref<Marker> marker;
    std::vector<engine::Ref<engine::GameObject>> targets;
    std::vector<engine::Ref<Marker>> markers;

    int awakeCount = 0;  // not a field
    void awake() override { ++awakeCount; }

    void describe(engine::FieldVisitor& v) override {
        v.field("flag", flag);
        v.field("count", count);
        v.field("speed", speed);
        v.field("label", label);
        v.field("offset", offset);
        v.field("point", point);
        v.field("tint", tint);
        v.field("paint", paint);
        v.field("spawn", spawn);
        v.field("mode", mode);
        v.field("ints", ints);
        v.field("floats", floats);
        v.field("kinds", kinds);
        v.field("points", points);
        v.field("route", route);
        v.field("colors", colors);
        v.field("spawns", spawns);
        v.field("target", target);
        v.field("partner", partner);
        v.field("marker", marker);
        v.field("targets", targets);
        v.field("markers", markers);
    }
};

// A Probe that is also found as one, for references typed by a base class.
class SubProbe : public Probe {};

// Registers the engine's own types and Recorder, Marker, Probe and SubProbe (idempotent).
void registerTestComponents();

}  // namespace enginetest
