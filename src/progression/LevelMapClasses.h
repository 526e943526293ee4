#pragma once
// The classes a level map's objects may have, the properties each may carry, their types and
// the values they stand for when left out: one table, read by the importer and written out as
// Tiled's object types file, so the designer sees in Tiled what the game reads.
#include <string>
#include <vector>

#include "platform/scene/TiledMap.h"

namespace levelmap {

using PT = engine::tiled::Property::Type;

// What each kind of object may carry, and the value a property left out stands for ("" where
// it must be given or stands for nothing). A float property also takes an int. The Tiled object
// types file shows the same table to the designer.
struct PropertySpec {
    const char* name;
    PT type;
    const char* fallback;
};

extern const std::vector<PropertySpec> kMapProperties;
extern const std::vector<PropertySpec> kMapOptional;
extern const std::vector<PropertySpec> kEdgeProperties;
extern const std::vector<PropertySpec> kPlatformOnly;
extern const std::vector<PropertySpec> kObstacleOnly;
extern const std::vector<PropertySpec> kItemProperties;
extern const std::vector<PropertySpec> kThrownProperties;
extern const std::vector<PropertySpec> kSwordOnly;
extern const std::vector<PropertySpec> kSpriteProperties;
extern const std::vector<PropertySpec> kWaterProperties;

// The classes of a map's objects with their colour in Tiled, for the object types file.
struct ClassSpec {
    const char* name;
    const char* color;
    std::vector<const std::vector<PropertySpec>*> properties;
};

extern const std::vector<ClassSpec> kClasses;

// The number a property stands for when it is left out.
float fallbackOf(const std::vector<PropertySpec>& list, const char* name);

}  // namespace levelmap
