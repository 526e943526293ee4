#pragma once
// The about page: a curtain and a background over the base canvas behaviour.
#include "ui/CanvasController.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class AboutCanvas : public CanvasController {
  public:
    engine::Ref<engine::RectTransform> curtain;
    engine::Ref<engine::Image> background;

    void describe(engine::FieldVisitor& v) override;
};
