#pragma once
// Places a throwing star in a level: when the scene starts it spawns the star template at its
// own position and launches it with the speed the scene gives.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Fields.h"

class Ninjastjerne;

class StarThrower : public engine::Component {
  public:
    engine::TemplateRef starPrefab{"Ninjastjerne"};
    engine::Vec2 launchSpeed{0.0f, 0.0f};  // world units per fixed step

    void describe(engine::FieldVisitor& v) override;
    void start() override;

    // The star it threw; empty before start or when the template was unusable.
    Ninjastjerne* thrown() const { return thrown_.get(); }

  private:
    engine::Ref<Ninjastjerne> thrown_;
};
