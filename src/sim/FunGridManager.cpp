/*
 * Answers nearest-crossing and point-in-zone queries from three static lists, either through an
 * index built on demand or by walking the lists. collect() fills the lists and marks the index
 * stale. The next query builds it through readyIndex(), which afterwards rereads positions
 * whenever the frame or step counter has changed. A slot, the position of an element in its list,
 * ties list and index together: trackMoved() uses the slot stored in an edge to re-bin just that
 * edge. All of this state is static and outlives a scene, so onDestroy() and resetStatics() have
 * to empty it.
 */
#include "sim/FunGridManager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "sim/NearestHit.h"
#include "sim/ObstacleComponent.h"
#include "sim/PlatformComponent.h"
#include "sim/SegmentIndex.h"
#include "sim/ZoneComponent.h"
#include "sim/ZoneIndex.h"

using engine::Vec2;

std::vector<engine::Ref<PlatformComponent>> FunGridManager::platforms;
std::vector<engine::Ref<ObstacleComponent>> FunGridManager::obstacles;
std::vector<engine::Ref<ZoneComponent>> FunGridManager::zones;
bool FunGridManager::paused = false;
bool FunGridManager::indexEnabled = true;
long FunGridManager::crossCheckQueries = 0;
long FunGridManager::crossCheckMismatches = 0;

namespace {
// Unset, empty and exactly "0" mean off; the whole text is compared, so "00" or "false" turns the
// check on.
bool crossCheckFromEnvironment() {
    const char* v = std::getenv("TAMBERLO_CHECK_INDEX");
    return v && *v && std::string_view(v) != "0";
}
}  // namespace

bool FunGridManager::crossCheck = crossCheckFromEnvironment();
const FunGridManager* FunGridManager::owner_ = nullptr;

namespace {

// Slots in each index are positions in the list of the same name, so reordering a list calls for a
// rebuild.
struct TrackIndex {
    SegmentIndex platforms;
    SegmentIndex obstacles;
    ZoneIndex zones;
    bool stale = true;  // the lists changed since the index was built
    float cellSize = 0.0f;
    std::size_t sizes[3] = {0, 0, 0};  // list sizes the index was built for
    // The largest value stands for "never synced": it differs from any real counter, so the first
    // comparison rereads.
    std::uint64_t frame = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t fixedStep = std::numeric_limits<std::uint64_t>::max();
};

TrackIndex& trackIndex() {
    static TrackIndex index;
    return index;
}

engine::ResetHook resetHook([] { FunGridManager::resetStatics(); });

// Null entries are kept rather than skipped, because position i in the result must stay slot i of
// the list.
template <class T>
std::vector<EdgeComponent*> raw(const std::vector<engine::Ref<T>>& list) {
    std::vector<EdgeComponent*> out;
    out.reserve(list.size());
    for (const auto& r : list) out.push_back(r.get());
    return out;
}

void buildIndex(TrackIndex& ix) {
    ix.platforms.build(raw(FunGridManager::platforms), ix.cellSize);
    ix.obstacles.build(raw(FunGridManager::obstacles), ix.cellSize);
    std::vector<ZoneComponent*> zones;
    zones.reserve(FunGridManager::zones.size());
    for (const auto& r : FunGridManager::zones) zones.push_back(r.get());
    ix.zones.build(zones);
    // readyIndex() compares these sizes to notice a list that grew or shrank without being marked
    // stale. A replacement of equal length goes unnoticed and needs collect() or rebuildIndex().
    ix.sizes[0] = FunGridManager::platforms.size();
    ix.sizes[1] = FunGridManager::obstacles.size();
    ix.sizes[2] = FunGridManager::zones.size();
    ix.stale = false;
}

// Without an engine the stamps stay as they were; readyIndex() does not look at them then either.
void stampNow(TrackIndex& ix) {
    if (!engine::Engine::exists()) return;
    const engine::Time& time = engine::Engine::get().time();
    ix.frame = time.frameCount;
    ix.fixedStep = time.fixedStepCount;
}

// Builds the index when the lists changed, and rereads every position once per step and frame
// (moves made through FunGridComponent are followed at once, see trackMoved).
TrackIndex& readyIndex() {
    TrackIndex& ix = trackIndex();
    if (ix.stale || ix.sizes[0] != FunGridManager::platforms.size() ||
        ix.sizes[1] != FunGridManager::obstacles.size() ||
        ix.sizes[2] != FunGridManager::zones.size()) {
        // A build reads current positions, so it is stamped as synced and the reread below is
        // skipped.
        buildIndex(ix);
        stampNow(ix);
        return ix;
    }
    if (engine::Engine::exists()) {
        const engine::Time& time = engine::Engine::get().time();
        // One differing counter is enough: going from frame 7, step 12 to frame 7, step 13 rereads
        // once, and further queries at 7/13 do not.
        if (time.frameCount != ix.frame || time.fixedStepCount != ix.fixedStep) {
            ix.platforms.sync();
            ix.obstacles.sync();
            ix.zones.sync();
            ix.frame = time.frameCount;
            ix.fixedStep = time.fixedStepCount;
        }
    }
    return ix;
}

// Without an engine the result is empty, so collect() then leaves an empty registry.
template <class T>
std::vector<engine::Ref<T>> collectOfType() {
    std::vector<engine::Ref<T>> out;
    if (!engine::Engine::exists()) return out;
    for (T* c : engine::Engine::get().findObjectsOfType<T>()) out.emplace_back(c);
    return out;
}

}  // namespace

void FunGridManager::awake() {
    collect(this);
}

// Only the registry that filled the lists last may empty them. If the next level's registry has
// already run collect(), owner_ names that one and the late destruction of the old registry leaves
// the new lists alone.
void FunGridManager::onDestroy() {
    // A later scene must never query this level's objects.
    if (owner_ != this) return;
    platforms.clear();
    obstacles.clear();
    zones.clear();
    // The index was built from raw pointers into the lists just cleared, so it is replaced whole;
    // the fresh one starts stale.
    trackIndex() = TrackIndex();
    owner_ = nullptr;
}

// Called without an owner it sets owner_ to null, so no registry's onDestroy() clears these lists;
// they stay until the next collect() or resetStatics().
void FunGridManager::collect(const FunGridManager* owner) {
    platforms = collectOfType<PlatformComponent>();
    obstacles = collectOfType<ObstacleComponent>();
    zones = collectOfType<ZoneComponent>();
    // Each list counts from 0, so slot 2 can name a platform, an obstacle and a zone at once.
    // trackMoved() tells them apart by pointer.
    auto assignSlots = [](const auto& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (EdgeComponent* c = list[i].get()) c->trackSlot_ = static_cast<int>(i);
    };
    assignSlots(platforms);
    assignSlots(obstacles);
    assignSlots(zones);
    trackIndex().stale = true;
    owner_ = owner;
}

namespace {
auto live = [](const auto& ref) { return ref.get(); };  // null once destroyed during the level
}  // namespace

bool FunGridManager::platformCollisionWalk(Vec2 from, Vec2 to, Vec2& destination,
                                           PlatformComponent*& platform, float& t) {
    platform = walkNearest(platforms, live, from, to, destination, t, nullptr);
    return platform != nullptr;
}

bool FunGridManager::obstacleCollisionWalk(Vec2 from, Vec2 to, Vec2& destination,
                                           ObstacleComponent*& obstacle, float& t,
                                           Vec2& reflection) {
    obstacle = walkNearest(obstacles, live, from, to, destination, t, &reflection);
    return obstacle != nullptr;
}

// There is no early exit: a match overwrites the one before, so if slots 1 and 4 both contain the
// point the answer is 4.
bool FunGridManager::inZoneWalk(Vec2 pos, ZoneComponent*& zone) {
    zone = nullptr;
    for (const auto& ref : zones) {
        ZoneComponent* z = ref.get();
        if (z && z->containsPoint(pos)) zone = z;
    }
    return zone != nullptr;
}

namespace {

// Compares bits instead of using ==, so 0.0 and -0.0 differ while a NaN matches the same NaN. The
// cast compiles only while Vec2 is eight trivially copyable bytes.
bool sameBits(Vec2 a, Vec2 b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Counts every difference but logs just the first ten, so that a mismatch repeating each step does
// not flood the log.
void reportMismatch(const char* query, Vec2 from, Vec2 to) {
    FunGridManager::crossCheckMismatches += 1;
    if (FunGridManager::crossCheckMismatches > 10) return;
    engine::log().error(std::string("track index and walk differ: ") + query + " (" +
                        std::to_string(from.x) + ", " + std::to_string(from.y) + ") -> (" +
                        std::to_string(to.x) + ", " + std::to_string(to.y) + ")");
}

}  // namespace

bool FunGridManager::platformCollision(Vec2 from, Vec2 to, Vec2& destination,
                                       PlatformComponent*& platform, float& t) {
    if (!indexEnabled) return platformCollisionWalk(from, to, destination, platform, t);
    // The index returns plain edges; the downcast holds because this index is built from the
    // platforms list alone.
    platform = static_cast<PlatformComponent*>(
        readyIndex().platforms.nearest(from, to, destination, t, nullptr));
    if (crossCheck) {
        // The walk gets its own outputs, so the caller receives the index's answer even when the
        // two differ.
        Vec2 d;
        PlatformComponent* p;
        float wt;
        platformCollisionWalk(from, to, d, p, wt);
        crossCheckQueries += 1;
        if (p != platform || !sameBits(d, destination) || !sameBits(wt, t))
            reportMismatch("platformCollision", from, to);
    }
    return platform != nullptr;
}

bool FunGridManager::obstacleCollision(Vec2 from, Vec2 to, Vec2& destination,
                                       ObstacleComponent*& obstacle, float& t, Vec2& reflection) {
    if (!indexEnabled) return obstacleCollisionWalk(from, to, destination, obstacle, t, reflection);
    obstacle = static_cast<ObstacleComponent*>(
        readyIndex().obstacles.nearest(from, to, destination, t, &reflection));
    if (crossCheck) {
        Vec2 d, r;
        ObstacleComponent* o;
        float wt;
        obstacleCollisionWalk(from, to, d, o, wt, r);
        crossCheckQueries += 1;
        // Comparing the pointer would not do: the same obstacle can be met on another segment,
        // with another point, t or reflection.
        if (o != obstacle || !sameBits(d, destination) || !sameBits(wt, t) ||
            !sameBits(r, reflection))
            reportMismatch("obstacleCollision", from, to);
    }
    return obstacle != nullptr;
}

bool FunGridManager::inZone(Vec2 pos, ZoneComponent*& zone) {
    if (!indexEnabled) return inZoneWalk(pos, zone);
    // A negative slot means no zone. readyIndex() has matched the index to the list size, and the
    // Ref gives null for a zone destroyed since.
    const int slot = readyIndex().zones.find(pos);
    zone = slot >= 0 ? zones[static_cast<std::size_t>(slot)].get() : nullptr;
    if (crossCheck) {
        ZoneComponent* z;
        inZoneWalk(pos, z);
        crossCheckQueries += 1;
        if (z != zone) reportMismatch("inZone", pos, pos);
    }
    return zone != nullptr;
}

// Does nothing while the index is stale, since the coming build reads the new position anyway, nor
// for a negative slot, which names no list entry.
void FunGridManager::trackMoved(EdgeComponent* edge) {
    TrackIndex& ix = trackIndex();
    if (!edge || ix.stale || edge->trackSlot_ < 0) return;
    const auto slot = static_cast<std::size_t>(edge->trackSlot_);
    // The slot tells where to look and the pointer which list it belongs to; a number left over
    // from an earlier collect() matches nothing and is ignored.
    if (slot < platforms.size() && platforms[slot].get() == edge)
        ix.platforms.edgeMoved(static_cast<int>(slot));
    else if (slot < obstacles.size() && obstacles[slot].get() == edge)
        ix.obstacles.edgeMoved(static_cast<int>(slot));
    else if (slot < zones.size() && zones[slot].get() == edge)
        ix.zones.edgeMoved(static_cast<int>(slot));
}

namespace {
// Whether a component's dynamic type is a track edge, found once per type: a moving object's
// sprites and bodies are asked every step, and a failing dynamic_cast compares type names.
bool isEdgeType(engine::Component& c) {
    struct Slot {
        const std::type_info* type = nullptr;
        bool edge = false;
    };
    static std::array<Slot, 1024> known;
    const std::type_info* type = &typeid(c);
    // Linear probing from a place given by the type's address: 0x5040 >> 4 is 1284, which modulo
    // 1024 starts at 260, then 261 and so on, wrapping after 1023.
    std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) % known.size();
    for (std::size_t probe = 0; probe < known.size(); ++probe, at = (at + 1) % known.size()) {
        if (known[at].type == type) return known[at].edge;
        // Entries are never removed, so an empty place proves the type is not stored further on.
        if (!known[at].type) break;
    }
    const bool edge = dynamic_cast<EdgeComponent*>(&c) != nullptr;
    if (!known[at].type) known[at] = {type, edge};  // a full table only stops remembering
    return edge;
}
}  // namespace

// Visits the object and its whole subtree, because a parent's move carries every edge below it.
void FunGridManager::trackMoved(engine::Transform& moved) {
    if (trackIndex().stale) return;  // the next query builds from where everything is
    for (const auto& c : moved.gameObject()->components())
        if (isEdgeType(*c)) trackMoved(dynamic_cast<EdgeComponent*>(c.get()));
    for (engine::Transform* child : moved.children()) trackMoved(*child);
}

// Resetting both stamps makes readyIndex() see a change and reread while an engine exists; a stale
// index is built instead.
void FunGridManager::syncIndex() {
    TrackIndex& ix = trackIndex();
    ix.frame = ix.fixedStep = std::numeric_limits<std::uint64_t>::max();
    readyIndex();
}

// The cell size is stored in the index, so later automatic rebuilds use it too, until another call
// here or a fresh index replaces it. It applies to platforms and obstacles; the zone index takes
// none.
void FunGridManager::rebuildIndex(float cellSize) {
    TrackIndex& ix = trackIndex();
    ix.cellSize = cellSize;
    buildIndex(ix);
    stampNow(ix);
}

// Going through readyIndex() means that asking for statistics can itself build or sync the index.
IndexStats FunGridManager::platformIndexStats() {
    return readyIndex().platforms.stats();
}
IndexStats FunGridManager::obstacleIndexStats() {
    return readyIndex().obstacles.stats();
}
IndexStats FunGridManager::zoneIndexStats() {
    return readyIndex().zones.stats();
}

float FunGridManager::trackFloor() {
    if (platforms.empty() && obstacles.empty()) return -std::numeric_limits<float>::infinity();
    TrackIndex& ix = readyIndex();
    // The lower floor counts: platforms at -12 and obstacles at -30 give -30. A result of
    // +infinity is flipped below, so that no body can ever be under it.
    const float floor = std::min(ix.platforms.floor(), ix.obstacles.floor());
    return std::isinf(floor) && floor > 0.0f ? -floor : floor;
}

// Unlike onDestroy() it asks for no owner and also restores the flags and counters; the
// environment variable is read again here.
void FunGridManager::resetStatics() {
    platforms.clear();
    obstacles.clear();
    zones.clear();
    paused = false;
    indexEnabled = true;
    crossCheck = crossCheckFromEnvironment();
    crossCheckQueries = 0;
    crossCheckMismatches = 0;
    owner_ = nullptr;
    trackIndex() = TrackIndex();
}
