#pragma once
// Opens and closes the debug overlay (data/templates/DebugOverlay.json) with F3. It sits beside
// the older interface's controller in the level frame; whether the overlay is open is kept
// across scene loads, so the next level opens it again.
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/Fields.h"

namespace engine {
class Simulation;
}

class DebugOverlayKey : public engine::Component {
  public:
    engine::TemplateRef overlay{"DebugOverlay"};

    static bool open;  // asked for by F3 or the simulator's --debug-overlay

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    void show(bool on);
    engine::Ref<engine::GameObject> made_;
};

// Adds "legacyInterface" to the simulator's report: the state of the scene's older interface at
// the end of the run, or null when the scene has none.
void reportLegacyInterface(engine::Simulation& sim);
