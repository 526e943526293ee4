/*
 * Ties the names used in scene data to C++ classes and member functions. Component types go into
 * the registry passed in, while operations go through engine::registerOperation, which takes a
 * component type, a name and a member function but not that registry. Both are set up in one call.
 */
#include "presentation/LevelEffectComponents.h"

#include "platform/scene/Operations.h"
#include "presentation/BloomFlickerScript.h"
#include "presentation/CircleFiller.h"
#include "presentation/CircleIn.h"
#include "presentation/Fade.h"
#include "presentation/FadeOut.h"
#include "presentation/Followers.h"
#include "presentation/FramerateSuperHero.h"
#include "presentation/Radial1.h"
#include "presentation/ReSkinAnimation.h"
#include "presentation/RenderSettingsComponent.h"
#include "presentation/SetParticleRenderLayer.h"
#include "presentation/TriangularWater.h"
#include "presentation/WorldColor.h"

// The strings are the lookup names and stand apart from the class names, so renaming a class must
// leave its string as it is or scenes that use it no longer match. ParticleSortLayer and Turnoff
// are registered although they do nothing, so that scenes carrying them still find a type.
void registerLevelEffectComponents(engine::ComponentRegistry& registry) {
    registry.add<BloomFlickerScript>("BloomFlickerScript");
    registry.add<CircleIn>("CircleIn");
    registry.add<CircleFiller>("CircleFiller");
    registry.add<Radial1>("Radial1");
    registry.add<Fade>("Fade");
    registry.add<FadeOut>("FadeOut");
    registry.add<RenderSettingsComponent>("RenderSettingsComponent");
    registry.add<TriangularWater>("TriangularWater");
    registry.add<ReSkinAnimation>("ReSkinAnimation");
    registry.add<SetParticleRenderLayer>("SetParticleRenderLayer");
    registry.add<FramerateSuperHero>("FramerateSuperHero");
    registry.add<InheritPosition>("InheritPosition");
    registry.add<FollowYCoord>("FollowYCoord");
    registry.add<WorldColor>("WorldColor");
    registry.add<ParticleSortLayer>("ParticleSortLayer");
    registry.add<Turnoff>("Turnoff");

    engine::registerOperation<BloomFlickerScript>("ChangeFlicker",
                                                  &BloomFlickerScript::ChangeFlicker);
    // The operation name need not equal the method's: "settigang" reaches settigangNamed, so the
    // string has to stay when the method is renamed.
    engine::registerOperation<CircleFiller>("settigang", &CircleFiller::settigangNamed);
    engine::registerOperation<Radial1>("startAnimation", &Radial1::startAnimation);
    engine::registerOperation<Radial1>("fillUpdate", &Radial1::fillUpdate);
    engine::registerOperation<Radial1>("scaleUpdate", &Radial1::scaleUpdate);
    engine::registerOperation<Radial1>("alphaUpdate", &Radial1::alphaUpdate);
    engine::registerOperation<RenderSettingsComponent>("apply", &RenderSettingsComponent::apply);
}
