#pragma once
// Guards the frame rate on slow machines: when the fixed steps come too far apart for a while,
// it sheds effects in three levels, the camera's bloom and the first list of objects first.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

class FramerateSuperHero : public engine::Component {
  public:
    int FPSlimit = 28;
    bool showFPS = false;
    std::vector<engine::Ref<engine::GameObject>> deactivate1;
    std::vector<engine::Ref<engine::GameObject>> deactivate2;
    std::vector<engine::Ref<engine::GameObject>> deactivate3;
    int fps = 0;
    int deactivateLevel = 0;  // 0 sheds nothing yet, 3 is final
    int alertsOnLevel = 0;
    int fixedUpdateCount = 0;  // steps since the last level change
    float lastFixedUpdateTime = 0.0f;
    float timeSinceLastFixedUpdateTime = 0.0f;

    static constexpr int kQuietSteps = 5;  // steps after a level change that are never judged
    static constexpr int kAlertsToShed = 6;

    void describe(engine::FieldVisitor& v) override;
    void fixedUpdate() override;

    // What the debug overlay shows when showFPS is set: "42(L1)".
    std::string label() const;

  private:
    void shed();
};
