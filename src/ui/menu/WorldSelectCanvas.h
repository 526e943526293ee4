#pragma once
// The world select page: for each world the share of its progress, its stars and its
// achievements, counted afresh from the stored records whenever the page is shown.
#include <cstdint>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "ui/CanvasController.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

class WorldSelectCanvas : public CanvasController {
  public:
    engine::Ref<engine::TextLabel> w1Percent;
    engine::Ref<engine::TextLabel> w1Stars;
    engine::Ref<engine::TextLabel> w1Achievements;
    engine::Ref<engine::TextLabel> w2Percent;
    engine::Ref<engine::TextLabel> w2Stars;
    engine::Ref<engine::TextLabel> w2Achievements;
    engine::Ref<engine::GameObject> w2;       // the world-2 tile
    engine::Ref<engine::GameObject> mainCam;  // the menu's camera object

    // What one world's tile shows.
    struct Summary {
        std::int32_t percent = 0;       // 0..100
        std::int32_t stars = 0;         // of 24
        std::int32_t achievements = 0;  // of 24
    };
    static Summary summarize(int worldNumber);

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void onShowingCanvas() override;
    void onHidingCanvas() override;

    void disableMainCamAfterTime(float t);

    static void registerOperations();

  private:
    engine::Task disableMainCam(float t);
};
