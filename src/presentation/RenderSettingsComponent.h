#pragma once
// Puts its values into the scene's global render settings when it wakes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/media/Rendering.h"

class RenderSettingsComponent : public engine::Component {
  public:
    bool fog = false;
    engine::Rgba fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::string fogMode = "ExponentialSquared";  // "Linear", "Exponential", "ExponentialSquared"
    float fogDensity = 0.01f;
    float linearFogStart = 0.0f;
    float linearFogEnd = 300.0f;
    engine::Rgba ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    std::string skyboxMaterial;
    float haloStrength = 0.5f;
    float flareStrength = 1.0f;

    void describe(engine::FieldVisitor& v) override;
    void awake() override { apply(); }
    // The settings are the scene's: leaving it returns them to the defaults.
    void onDestroy() override;
    // Also after a change in code, as an editor would on each edit.
    void apply();

  private:
    static inline const RenderSettingsComponent* appliedBy_ = nullptr;
};
