#pragma once
// Levels as Tiled maps (data/levels/NAME.tmj). The map holds what makes the level itself; the
// objects every level has (registry, audio, scorekeeper, level frame, record marker, camera,
// spawner, input) come from the template LevelFrame, and the two runners from Runner.
//
// Coordinates: the game's (x, y) is Tiled's (x, -y): the origin is shared and y is flipped, so
// the runners' fixed start (x -5150, y 95) is at Tiled (-5150, -95), left of the map's grid.
//
// Map properties (all required): world, level (int); startX, endX (float: 0 % and 100 %);
// cameraMinX, cameraMaxX, cameraMinY, cameraMaxY (float: the edges the view keeps within);
// look (string: the backdrop, template scenery/Backdrop-LOOK).
//
// The map is the catalogue level its file is named after (LA2.tmj: world 1, level 2), and has
// exactly three stars in play (star items and zones tagged star, hidden ones aside).
//
// Layers (object layers; a layer in a group layer takes the group's name unless its own is one
// of these; any other name is refused; offsets of layers and groups apply):
//   track    platform (polyline or polygon), obstacle and zone (polyline, polygon or rectangle)
//            kinds (string, required: tags separated by commas), left and right (object: a
//            platform; platforms only), group (string: objects of one group share a parent, which
//            breaking ice moves away; an icebreaker is in a group of its own unless it names one),
//            speedX, speedY, accelerationX, accelerationY, speedChangeX, speedChangeY,
//            rotationSpeed (float), snap (bool), snapX, snapY (float), color (color),
//            speedReflectFactor (float; obstacles only)
//   items    star, ghost, springboard, tnt, mine, mushroom, thrownStar, sword: points (or
//            rectangles, by their centre) that place the template track/TYPE (a sword:
//            track/SwordThrower); scale (float); speedX, speedY (float; the launch speed of a
//            thrownStar or a sword); triggerX (float, required for a sword: it is thrown once the
//            runner passes that x), runner (int, a sword's: 0 the front runner, 1 the rear one,
//            -1 either, the default)
//   scenery  sprite: a point; shape (string, required: a shape of shapes.json), scale, scaleY,
//            z (float), tint (color), layer (string, default "Background"), order (int)
// An object hidden in Tiled is built inactive: it is not in play.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/scene/TiledMap.h"

// Builds the scene of a level from its map. False with "FILE: object ID: property NAME: what is
// wrong" (or the layer or the map) for the first fault; the scene is left as it was then.
bool importLevel(const engine::tiled::Map& map, const std::string& file, const std::string& dataDir,
                 nlohmann::json& scene, std::string& error);
// Reads the map file first.
bool importLevelFile(const std::string& file, const std::string& dataDir, nlohmann::json& scene,
                     std::string& error);

// The Tiled object types file (Tiled 1.8's XML form) of every class above with its properties,
// their types and the values they stand for when left out: data/levels/objecttypes.xml.
std::string tiledObjectTypes();

// Lets the scene loader open scene NAME from data/levels/NAME.tmj.
void registerLevelImporter();
