#pragma once
// What the wipes and fades set on an object: its scale as one number, its alpha wherever the
// object keeps one.
#include "platform/core/Math.h"

namespace engine {
class GameObject;
}

void setUniformScale(engine::GameObject& object, float s);
// A canvas group's alpha, else its image's or label's, else its sprite's (the tween library's
// order for fades).
void setObjectAlpha(engine::GameObject& object, float alpha);
