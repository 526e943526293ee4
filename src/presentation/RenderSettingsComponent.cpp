/*
 * Copies the component's fields into static render settings shared by the whole scene, and
 * remembers in appliedBy_ which component did so last. Only that one resets them when destroyed.
 */
#include "presentation/RenderSettingsComponent.h"

#include "platform/core/Log.h"
#include "platform/scene/Fields.h"

void RenderSettingsComponent::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("fog", fog);
    v.field("fogColor", fogColor);
    v.field("fogMode", fogMode);
    v.field("fogDensity", fogDensity);
    v.field("linearFogStart", linearFogStart);
    v.field("linearFogEnd", linearFogEnd);
    v.field("ambientLight", ambientLight);
    v.field("skyboxMaterial", skyboxMaterial);
    v.field("haloStrength", haloStrength);
    v.field("flareStrength", flareStrength);
}

void RenderSettingsComponent::apply() {
    using engine::FogMode;
    using engine::RenderSettings;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    // An unknown name logs a warning and leaves the mode that was set before; the other settings
    // are still applied.
    if (fogMode == "Linear")
        RenderSettings::fogMode = FogMode::Linear;
    else if (fogMode == "Exponential")
        RenderSettings::fogMode = FogMode::Exponential;
    else if (fogMode == "ExponentialSquared")
        RenderSettings::fogMode = FogMode::ExponentialSquared;
    else
        engine::log().warning("RenderSettingsComponent: unknown fog mode \"" + fogMode + "\"");
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = linearFogStart;
    RenderSettings::fogEndDistance = linearFogEnd;
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::skybox = skyboxMaterial;
    RenderSettings::haloStrength = haloStrength;
    RenderSettings::flareStrength = flareStrength;
    appliedBy_ = this;
}

void RenderSettingsComponent::onDestroy() {
    // If A applies and then B, destroying A changes nothing, because the values in force are B's;
    // destroying B resets them. Without this check A would wipe out B's settings.
    if (appliedBy_ != this) return;
    engine::RenderSettings::reset();
    appliedBy_ = nullptr;
}
