#pragma once
// The track registry: every platform, obstacle and zone of the level in three static lists, the
// segment and point queries of all moving bodies against them, and the simulation's pause flag.
//
// The lists are filled when the registry's object awakes (a loaded scene awakes every object
// before any starts, so before any runner queries) and left alone until the next level. Queries
// go through a grid index that answers exactly what the walk over the lists answers; the walks
// stay as the reference (`...Walk`). The index follows moves and turns through
// FunGridComponent (updatePosition, updateRotation, a body's riding turn) at once, together with
// the track objects below the object that moved, rereads every object at the first query of each
// fixed step and frame, and checks any object near a query for having moved away or died. One
// case it cannot see by itself: an object (or a parent of one) moved, turned or scaled by other
// code in the middle of a step into a place where it was not before; such code calls
// trackMoved() when a body may look for the object there within the same step.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Transform;
}

class EdgeComponent;
class PlatformComponent;
class ObstacleComponent;
class ZoneComponent;
struct IndexStats;

class FunGridManager : public engine::Component {
  public:
    static std::vector<engine::Ref<PlatformComponent>> platforms;
    static std::vector<engine::Ref<ObstacleComponent>> obstacles;
    static std::vector<engine::Ref<ZoneComponent>> zones;  // touch zones included
    static bool paused;  // while set, no body of the track simulation moves

    // False answers every query with the walk (the reference the index is tested against).
    static bool indexEnabled;
    // A debug check: every indexed query is also answered by the walk and the two compared, bit
    // for bit; a difference is logged as an error and counted. On from the start when the
    // environment variable TAMBERLO_CHECK_INDEX is set to anything but "0".
    static bool crossCheck;
    static long crossCheckQueries;
    static long crossCheckMismatches;

    void awake() override;
    void onDestroy() override;

    // Fills the lists from the scene: every active platform, obstacle and zone in the engine's
    // order. The registry's awake() does this; code that builds a level itself may call it.
    static void collect(const FunGridManager* owner = nullptr);

    // Nearest crossing of from -> to with a platform; a tie keeps the earlier platform.
    static bool platformCollision(engine::Vec2 from, engine::Vec2 to, engine::Vec2& destination,
                                  PlatformComponent*& platform, float& t);
    static bool obstacleCollision(engine::Vec2 from, engine::Vec2 to, engine::Vec2& destination,
                                  ObstacleComponent*& obstacle, float& t, engine::Vec2& reflection);
    // The last zone in list order that contains the point.
    static bool inZone(engine::Vec2 pos, ZoneComponent*& zone);

    static bool platformCollisionWalk(engine::Vec2 from, engine::Vec2 to, engine::Vec2& destination,
                                      PlatformComponent*& platform, float& t);
    static bool obstacleCollisionWalk(engine::Vec2 from, engine::Vec2 to, engine::Vec2& destination,
                                      ObstacleComponent*& obstacle, float& t,
                                      engine::Vec2& reflection);
    static bool inZoneWalk(engine::Vec2 pos, ZoneComponent*& zone);

    // A registered track object moved (or changed shape): the index re-bins it now.
    static void trackMoved(EdgeComponent* edge);
    // An object moved, turned or was scaled: every registered track object on it or below it
    // (they move with it) is re-binned now.
    static void trackMoved(engine::Transform& moved);
    // Rereads every registered object now (the queries do it once per step and frame).
    static void syncIndex();
    // Builds the index from scratch; cellSize 0 picks one from the track.
    static void rebuildIndex(float cellSize = 0.0f);
    static IndexStats platformIndexStats();
    static IndexStats obstacleIndexStats();
    static IndexStats zoneIndexStats();
    // No platform or obstacle reaches below this y now (every move told so far included);
    // -infinity when that cannot be said, or when nothing is registered.
    static float trackFloor();

    static void resetStatics();

  private:
    static const FunGridManager* owner_;  // the registry that filled the lists
};
