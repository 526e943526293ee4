// The endless scene run for minutes of simulated play by a simple autopilot that keeps both
// runners alive: the track recycles without end, nothing piles up, every position stays finite,
// and (with the debug check on) the track index answers every query as the walk does.
// TAMBERLO_SOAK_MINUTES sets the length (default 2); TAMBERLO_SOAK_TAPS writes the autopilot's
// jumps as a taps file for tamberlo-sim.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/media/Audio.h"
#include "presentation/FunCam.h"
#include "progression/EndlessRun.h"
#include "progression/Scorekeeping.h"
#include "runners/NinjaKembo.h"
#include "sim/EndlessComponent.h"
#include "sim/EndlessController.h"
#include "sim/FunGridManager.h"
#include "sim/ObstacleComponent.h"
#include "sim/PlatformComponent.h"
#include "sim/SegmentIndex.h"
#include "sim/ZoneComponent.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Jumps before the end of an unlinked platform, before an obstacle or a TNT ahead, and double
// jumps when a fall finds nothing to land on. Acts in update(), as a tap does.
struct Autopilot : engine::Component {
    struct Jump {
        long frame;
        int runner;  // kemboNumber
    };
    std::vector<Jump> jumps;
    long frame = 0;

    static bool dangerAhead(const NinjaKembo& r) {
        const Vec3 p = r.transform().position();
        for (float h : {20.0f, 45.0f}) {
            Vec2 d, refl;
            ObstacleComponent* o = nullptr;
            float t = 0;
            if (FunGridManager::obstacleCollision({p.x + 22, p.y + h}, {p.x + 170, p.y + h}, d, o,
                                                  t, refl))
                return true;
        }
        if (r.ghostStepsLeft() > 0) return false;
        for (const auto& ref : FunGridManager::zones) {
            const ZoneComponent* z = ref.get();
            if (!z || !z->isKind("tnt")) continue;
            const Vec3 q = z->transform().position();
            if (q.x - p.x > 40 && q.x - p.x < 170 && std::fabs(q.y - p.y) < 80) return true;
        }
        return false;
    }

    // Per runner: the height it last rode at, and whether this flight's rescue was spent.
    float rodeAt[2] = {0, 0};
    bool rescued[2] = {false, false};

    bool wantsJump(NinjaKembo& r) {
        const int k = r.kemboNumber != 0;
        const float y = r.transform().position().y;
        if (const PlatformComponent* on = r.platform.get()) {
            rodeAt[k] = y;
            rescued[k] = false;
            const float left = on->polyLine->totalLength - r.platformPosition;
            if (!on->right && left < 60) return true;
            return dangerAhead(r);
        }
        // Falling below where it took off with nothing to land on: spend the double jump.
        if (!rescued[k] && r.speed.y < 0 && y < rodeAt[k] - 20 && !r.willLandInNUpdates(8)) {
            rescued[k] = true;
            return true;
        }
        return false;
    }

    void update() override {
        ++frame;
        for (NinjaKembo* r : engine::findObjectsOfType<NinjaKembo>()) {
            if (r->dead) continue;
            // The first tap skips the intro.
            if ((r->intropause && r->kemboNumber == 0) || (!r->intropause && wantsJump(*r))) {
                if (std::getenv("TAMBERLO_SOAK_TRACE"))
                    std::printf("jump f %ld r%d x %.1f plat %d ps %.2f danger %d\n", frame,
                                r->kemboNumber, r->transform().position().x,
                                r->platform.get() != nullptr, r->platformSpeed,
                                r->platform ? dangerAhead(*r) : -1);
                r->jump(false, false);
                // The finger of a tap is held through the rest of its frame, as the input sees it.
                if (!r->intropause) r->jump(true, false);
                jumps.push_back({frame, r->kemboNumber});
            }
        }
    }
};

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Soak {
    long frames = 0;
    bool alive = true;
    long diedAt = 0;
    bool finite = true;
    int distance = 0;
    int repositions = 0;
    std::size_t objectsEarly = 0, objectsLate = 0;  // most objects in the second / last quarter
    long rssEarly = 0, rssLate = 0;                 // KiB at the end of those quarters
    long queries = 0, mismatches = 0;
    std::vector<Autopilot::Jump> jumps;
    IndexStats platforms;       // the registry's index at the end
    int sceneryRowsInView = 0;  // rows of repeated scenery with an object near the camera
    bool clampRight = true;
    float cameraBehind = 0;  // the front runner's x less the camera's
};

Soak soak(int minutes, bool check, const std::string& prefs) {
    engine::SimOptions options;
    options.scene = "Endless";
    options.dataDir = TAMBERLO_SOURCE_DATA;
    options.frames = minutes * 60 * 60;
    options.prefsPath = prefs;
    engine::Simulation sim(options);
    std::string error;
    EXPECT_TRUE(sim.load(error)) << error;
    FunGridManager::crossCheck = check;
    engine::Engine& e = sim.engine();
    Autopilot* pilot = e.createObject("Autopilot")->addComponent<Autopilot>();
    Soak s;
    const long total = options.frames;
    for (long f = 1; f <= total; ++f) {
        e.frame();
        s.frames = f;
        if (f % 60 == 0) {
            for (const NinjaKembo* r : engine::findObjectsOfType<NinjaKembo>()) {
                const Vec3 p = r->transform().position();
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) s.finite = false;
            }
            for (const auto& o : e.objects()) {
                const Vec3 p = o->transform().position();
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                    s.finite = false;
            }
            // The headless audio recorder keeps every request for tests to read; the game itself
            // keeps none, so the soak lets them go to measure what the game holds.
            if (engine::RecordingAudioBackend* rec = engine::audio().recorder()) rec->calls.clear();
            const std::size_t n = e.objects().size();
            if (f > total / 4 && f <= total / 2) s.objectsEarly = std::max(s.objectsEarly, n);
            if (f > 3 * total / 4) s.objectsLate = std::max(s.objectsLate, n);
            if (f == total / 2) s.rssEarly = residentKiB();
        }
        if (std::getenv("TAMBERLO_SOAK_TRACE") && f % 20 == 0) {
            for (const NinjaKembo* r : engine::findObjectsOfType<NinjaKembo>()) {
                const Vec3 p = r->transform().position();
                std::printf("f %ld r%d (%.1f, %.1f) plat %d pause %d dead %d rep %d\n", f,
                            r->kemboNumber, p.x, p.y, r->platform.get() != nullptr, r->intropause,
                            r->dead, EndlessController::repositions);
            }
        }
        if (Scorekeeping::gameover) {
            if (std::getenv("TAMBERLO_SOAK_TRACE")) {
                for (const NinjaKembo* r : engine::findObjectsOfType<NinjaKembo>()) {
                    const Vec3 p = r->transform().position();
                    std::printf("end r%d (%.1f, %.1f) dead %d speed (%.1f, %.1f)\n", r->kemboNumber,
                                p.x, p.y, r->dead, r->speed.x, r->speed.y);
                }
                for (EndlessComponent* c : engine::findObjectsOfType<EndlessComponent>())
                    std::printf("piece %s at (%.1f, %.1f) w %.0f\n", c->gameObject()->name.c_str(),
                                c->transform().position().x, c->transform().position().y, c->width);
            }
            s.alive = false;
            s.diedAt = f;
            break;
        }
    }
    s.rssLate = residentKiB();
    s.platforms = FunGridManager::platformIndexStats();
    if (const FunCam* cam = engine::findObjectOfType<FunCam>()) {
        s.clampRight = cam->clampRight;
        const float camX = cam->transform().position().x;
        for (const char* row : {"Hill", "NearHill", "Cloud", "Tree", "Bush"}) {
            bool near = false;
            for (int i = 0; i < 8; ++i)
                if (const engine::GameObject* o =
                        e.find("Scenery/" + std::string(row) + std::to_string(i)))
                    near = near || std::fabs(o->transform().position().x - camX) < 2500.0f;
            s.sceneryRowsInView += near;
        }
        for (const NinjaKembo* r : engine::findObjectsOfType<NinjaKembo>())
            if (r->kemboNumber == 0)
                s.cameraBehind = r->transform().position().x - cam->transform().position().x;
    }
    s.jumps = pilot->jumps;
    s.distance = EndlessRun::distance;
    s.repositions = EndlessController::repositions;
    s.queries = FunGridManager::crossCheckQueries;
    s.mismatches = FunGridManager::crossCheckMismatches;
    FunGridManager::crossCheck = false;
    EXPECT_TRUE(sim.finish(error)) << error;
    return s;
}

int soakMinutes() {
    const char* v = std::getenv("TAMBERLO_SOAK_MINUTES");
    const int m = v ? std::atoi(v) : 0;
    return m > 0 ? m : 2;
}

TEST(EndlessSoak, RunsOnWithFlatMemoryAndTheIndexAgreeing) {
    registerGameComponents();
    const std::string prefs = testing::TempDir() + "tamberlo_endless_soak_prefs.json";
    std::remove(prefs.c_str());
    const int minutes = soakMinutes();
    const Soak s = soak(minutes, true, prefs);
    std::printf(
        "soak: %d min, %ld frames, alive %d, distance %d, repositions %d, objects %zu -> "
        "%zu, RSS %ld -> %ld KiB, %ld checked queries, %ld mismatches; platform index %d "
        "segments, %zu entries, %d outside its grid\n",
        minutes, s.frames, s.alive, s.distance, s.repositions, s.objectsEarly, s.objectsLate,
        s.rssEarly, s.rssLate, s.queries, s.mismatches, s.platforms.segments, s.platforms.entries,
        s.platforms.outside);
    EXPECT_TRUE(s.alive) << "died at frame " << s.diedAt;
    EXPECT_TRUE(s.finite);
    // The level camera has no right bound on an endless level and keeps up with the runners.
    EXPECT_FALSE(s.clampRight);
    EXPECT_LT(std::fabs(s.cameraBehind), 1000.0f);
    // Every row of scenery has kept up with the camera.
    EXPECT_EQ(s.sceneryRowsInView, 5);
    EXPECT_EQ(s.mismatches, 0);
    EXPECT_GT(s.queries, 1000L * minutes);
    // The runners cover about 600 units a second once the intro is skipped.
    EXPECT_GT(s.distance, minutes * 60 * 500);
    EXPECT_GT(s.repositions, minutes * 20);
    // Recycling creates nothing; effects come and go.
    EXPECT_LE(s.objectsLate, s.objectsEarly + 50);
#if !defined(__SANITIZE_ADDRESS__)
    // (The sanitizer's quarantine of freed memory grows on its own: measured without it.)
    EXPECT_LT(s.rssLate - s.rssEarly, 4 * 1024);
#endif
    if (const char* path = std::getenv("TAMBERLO_SOAK_TAPS")) {
        std::ofstream out(path);
        for (const Autopilot::Jump& j : s.jumps) {
            const int x = j.runner == 0 ? 960 : 320;
            out << j.frame << ' ' << j.runner << ' ' << x << " 360 began\n"
                << j.frame + 1 << ' ' << j.runner << ' ' << x << " 360 ended\n";
        }
    }
}

}  // namespace
