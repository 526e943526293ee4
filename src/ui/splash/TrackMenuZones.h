#pragma once
// The touch buttons of the track-built menu, placed in the world as zones.
#include <string>

#include "platform/core/Object.h"
#include "runners/TouchZoneComponent.h"

class FunCam;

// Glides the camera to the start area.
class Startknapp : public TouchZoneComponent {
  public:
    engine::Ref<FunCam> cam;

    void describe(engine::FieldVisitor& v) override;
    void touchStart() override;
};

// Sends the camera's chase point home.
class Endlessknap : public TouchZoneComponent {
  public:
    engine::Ref<FunCam> cam;

    void describe(engine::FieldVisitor& v) override;
    void touchStart() override;
};

// Plays its music and opens its level.
class Normalknapp : public TouchZoneComponent {
  public:
    std::string level;
    int music = 0;  // index into kMusic

    static constexpr const char* kMusic[] = {"flute1", "flute2", "ompa1", "ompa2", "slowbeat"};

    void describe(engine::FieldVisitor& v) override;
    void touchStart() override;
};
