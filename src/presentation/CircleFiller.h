#pragma once
// A circle that shrinks onto a point until the screen is covered (then a black cover takes over),
// or grows away from it to uncover the screen: the wipe between scenes.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Fields.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class CircleFiller : public engine::Component {
  public:
    bool filled = false;
    bool filling = true;
    float fillTime = 0.5f;  // seconds
    float elapsedTime = 0.0f;
    float minScale = 1.1f;
    float maxScale = 10.0f;
    engine::Rgba minColor{};
    engine::Rgba maxColor{};
    engine::Ref<engine::Image> circle;
    engine::Ref<engine::Image> black;
    std::vector<engine::OperationCall> onCircleFilled;
    std::vector<engine::OperationCall> onCircleEmptied;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    void init(engine::Vec3 worldPosition);
    void settigang(engine::GameObject* o);
    // settigang at the object of that name or path, for calls bound in data.
    void settigangNamed(const std::string& nameOrPath);
    void exit(engine::Vec3 localPosition);

    bool running() const { return running_; }

  private:
    void begin(bool fill);
    bool running_ = false;
};
