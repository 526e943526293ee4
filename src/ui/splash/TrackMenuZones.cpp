/*
 * Handles touches on the menu's world-placed buttons: two give an assigned FunCam a new target,
 * and the third starts a piece of music and loads a level.
 */
#include "ui/splash/TrackMenuZones.h"

#include <iterator>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Audio.h"
#include "platform/media/AudioController.h"
#include "platform/scene/Fields.h"
#include "presentation/FunCam.h"

void Startknapp::describe(engine::FieldVisitor& v) {
    TouchZoneComponent::describe(v);
    v.field("cam", cam);
}

void Startknapp::touchStart() {
    if (cam) cam->setFuturePos(engine::Vec2{250.0f, 0.0f});
}

void Endlessknap::describe(engine::FieldVisitor& v) {
    TouchZoneComponent::describe(v);
    v.field("cam", cam);
}

void Endlessknap::touchStart() {
    if (cam) cam->futurePos = {0.0f, 0.0f};
}

void Normalknapp::describe(engine::FieldVisitor& v) {
    TouchZoneComponent::describe(v);
    v.field("level", level);
    v.field("music", music);
}

void Normalknapp::touchStart() {
    // An index outside the list would read past it: it plays nothing and says so.
    if (music < 0 || music >= static_cast<int>(std::size(kMusic))) {
        engine::log().warning("Normalknapp: no music " + std::to_string(music));
    } else if (auto* ac = engine::Engine::get().findObjectOfType<engine::AudioController>()) {
        // Indices count from 0, so 2 picks "ompa1". The cross-fade length comes from the
        // AudioController, so without one no music is requested.
        engine::audio().playMusic(kMusic[music], ac->musicCrossFadeTime);
    }
    // Reached from every branch above: a bad index or an absent AudioController costs the music,
    // not the level.
    engine::Engine::get().loadScene(level);
}
