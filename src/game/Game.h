#pragma once
// Everything a program does before it loads its first scene.

namespace engine {
class Simulation;
}

// Adds every component type of the engine layer and the game to the registry (once).
void registerGameComponents();

// What a headless run reports beside the engine's own fields: the attempt at the level (ended
// once what follows it is asked for, with untilEnd) and the older interface's state. The
// simulator and the web build's replays print the same line.
void reportOutcome(engine::Simulation& sim, bool untilEnd);
