#pragma once
// Everything a program does before it loads its first scene.

// Adds every component type of the engine layer and the game to the registry (once).
void registerGameComponents();
