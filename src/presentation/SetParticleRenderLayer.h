#pragma once
// Draws its object's particles in the sorting layer and order of the object's sprite.
#include "platform/core/Component.h"

class SetParticleRenderLayer : public engine::Component {
  public:
    void start() override;
};

// Markers with no behaviour of their own, kept so that scenes can carry them.
class ParticleSortLayer : public engine::Component {};

class Turnoff : public engine::Component {
  public:
    int turnoffGroup1 = 0;
    void describe(engine::FieldVisitor& v) override;
};
