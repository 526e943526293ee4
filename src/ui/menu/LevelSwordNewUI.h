#pragma once
// One level in the level list, drawn as a sword in its scabbard: the blade rises with the level's
// record, stars and achievements; the swords rise into the list one after the other when it is
// shown and fall away when it is hidden.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Outline;
class RectTransform;
class TextLabel;
}  // namespace engine
class CanvasController;
class NewUIMenuController;

class LevelSwordNewUI : public engine::Component {
  public:
    int levelNo = 1;
    int worldIndex = 0;                        // world number - 1
    std::vector<engine::Rgba> worldTintColor;  // by worldIndex
    engine::Ref<engine::Image> sword;          // the blade
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::Image> starBanner;
    engine::Ref<engine::Image> star1;
    engine::Ref<engine::Image> star2;
    engine::Ref<engine::Image> star3;
    engine::Ref<engine::Image> achievement1;
    engine::Ref<engine::Image> achievement2;
    engine::Ref<engine::Image> achievement3;
    engine::Ref<engine::TextLabel> percent;
    engine::Ref<engine::TextLabel> levelNumber;
    engine::Ref<engine::Outline> outline;
    engine::Ref<engine::GameObject> swordUnlocked;
    engine::Ref<engine::GameObject> scabbardUnlocked;
    float swordHeight = 0.0f;  // canvas units the blade stands out of the scabbard
    // The motion, in canvas units and seconds.
    float startOffsetInList = 100.0f;
    float offset = -600.0f;
    float speed = 1.0f;
    float delay = 0.2f;
    float startPosition = 0.0f;
    float test = 1100.0f;  // units per second a sword rises into the list
    float showtime = 0.0f;
    float hidespeed = 100.0f;
    engine::Ref<NewUIMenuController> menuController;
    engine::Ref<CanvasController> cc;
    engine::Ref<engine::RectTransform> rectTransform;

    void describe(engine::FieldVisitor& v) override;
    void onEnable() override;
    void update() override;

    void initSword();
    void playPressed();
    void achievementsPressed();

    static void registerOperations();
};
