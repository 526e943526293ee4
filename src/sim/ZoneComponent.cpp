/*
 * Closes a zone's outline (A, B, C becomes A, B, C, A) and tests points in the outline's own
 * frame.
 */
#include "sim/ZoneComponent.h"

void ZoneComponent::initPolyLinePoints() {
    EdgeComponent::initPolyLinePoints();
    if (!polyLinePoints.empty()) polyLinePoints.push_back(polyLinePoints.front());
}

bool ZoneComponent::containsPoint(engine::Vec2 pos) {
    ensurePolyLine();
    return polyLine->containsPoint(pos - offset());
}
