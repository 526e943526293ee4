// What the player's display and comfort settings may change: what is shown, never the play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/Simulation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/interface/Canvas.h"
#include "platform/storage/Prefs.h"
#include "presentation/Comfort.h"
#include "progression/AttemptOutcome.h"
#include "progression/CamTarget.h"

namespace {

namespace fs = std::filesystem;

const std::string kData = TAMBERLO_SOURCE_DATA;

struct Played {
    AttemptOutcome outcome;
    std::uint64_t fixedSteps = 0;  // when the attempt ended
    std::vector<engine::Vec3> camera;
};

class Comfort : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerGameComponents(); }
    fs::path dir_ = fs::temp_directory_path() /
                    ("tamberlo_comfort_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }

    Played play(const std::string& taps, int frameRate, const std::string& prefsText = "") {
        const fs::path prefs = dir_ / ("prefs-" + std::to_string(frameRate) + ".json");
        fs::remove(prefs);
        if (!prefsText.empty()) std::ofstream(prefs) << prefsText;
        engine::SimOptions options;
        options.scene = "LA1";
        options.dataDir = kData;
        options.frames = 3 * 60 * frameRate;
        options.frameRate = frameRate;
        options.prefsPath = prefs.string();
        options.tapsPath = taps;
        engine::Simulation sim(options);
        std::string error;
        EXPECT_TRUE(sim.load(error)) << error;
        Played out;
        auto watcher = std::make_shared<AttemptWatcher>();
        sim.addFrameHook([watcher, &out](engine::Engine& engine) {
            const bool ended = watcher->outcome().ended();
            watcher->afterFrame(engine);
            if (!ended && watcher->outcome().ended()) out.fixedSteps = engine.time().fixedStepCount;
            if (CamTarget* cam = engine::findObjectOfType<CamTarget>())
                out.camera.push_back(cam->transform().position());
        });
        sim.addStopCondition([watcher] { return watcher->outcome().transitionAsked; });
        sim.run();
        out.outcome = watcher->outcome();
        return out;
    }
};

void expectSamePlay(const Played& a, const Played& b) {
    EXPECT_EQ(a.outcome.victory, b.outcome.victory);
    EXPECT_EQ(a.outcome.gameover, b.outcome.gameover);
    EXPECT_EQ(a.outcome.percent, b.outcome.percent);
    EXPECT_EQ(a.outcome.stars, b.outcome.stars);
    EXPECT_EQ(a.outcome.score, b.outcome.score);
    EXPECT_EQ(a.outcome.achievements, b.outcome.achievements);
    EXPECT_EQ(a.fixedSteps, b.fixedSteps);
}

// A tap file for another frame rate: each event lands in the same fixed step (0.02 s) as at 60
// frames per second, in the same order, one frame apart where they were.
std::string retime(const std::string& path, int rate, const fs::path& out) {
    std::vector<engine::TapEvent> taps;
    std::string error;
    EXPECT_TRUE(engine::loadTaps(path, taps, error)) << error;
    std::ofstream file(out);
    for (const engine::TapEvent& t : taps) {
        const auto step = static_cast<std::uint64_t>(t.frame * 50 / 60);
        const std::uint64_t first60 = (step * 60 + 49) / 50;
        const std::uint64_t firstThere = (step * rate + 49) / 50;
        file << firstThere + (t.frame - first60) << ' ' << t.fingerId << ' ' << t.position.x << ' '
             << t.position.y << ' ' << (t.phase == engine::TouchPhase::Began ? "began" : "ended")
             << '\n';
    }
    return out.string();
}

TEST_F(Comfort, TheSameTapsAt60And144FramesPerSecondPlayTheSame) {
    const std::string taps = kData + "/replays/LA1-stars3.taps";
    const Played at60 = play(taps, 60);
    const Played at144 = play(retime(taps, 144, dir_ / "144.taps"), 144);
    ASSERT_TRUE(at60.outcome.victory);
    EXPECT_GT(at60.fixedSteps, 0u);
    EXPECT_EQ(at60.outcome.stars, 3);
    expectSamePlay(at60, at144);
}

// The camera stops shaking, and nothing else of the run changes.
TEST_F(Comfort, ReducedMotionIsStoredAndChangesOnlyWhatIsShown) {
    {
        engine::Engine engine;
        engine::prefs().openInMemory();
        EXPECT_FALSE(comfort::reducedMotion()) << "off in a fresh store";
        engine::prefs().setInt(comfort::kReducedMotionPrefKey, 1);
        EXPECT_TRUE(comfort::reducedMotion());
    }

    const std::string taps = kData + "/replays/LA1-stars3.taps";
    const Played moving = play(taps, 60);
    const Played calm = play(taps, 60, R"({"pref_reduced_motion": 1})");
    expectSamePlay(moving, calm);
    ASSERT_EQ(moving.camera.size(), calm.camera.size());
    int shaken = 0;
    for (std::size_t i = 0; i < calm.camera.size(); ++i)
        if (moving.camera[i] != calm.camera[i]) ++shaken;
    EXPECT_GT(shaken, 0) << "the run has landings that shake the camera";
}

// The most flashes in any one second of values sampled perSecond times a second. A flash is a
// rise and a fall of a tenth of the full range or more.
int mostFlashesInASecond(const std::vector<float>& values, float perSecond) {
    if (values.empty()) return 0;
    std::vector<float> changes;  // times of opposing changes
    float low = values.front(), high = low;
    int direction = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const float t = static_cast<float>(i) / perSecond, v = values[i];
        high = std::max(high, v);
        low = std::min(low, v);
        if (direction <= 0 && v - low >= 0.1f) {
            changes.push_back(t);
            direction = 1;
            high = v;
        } else if (direction >= 0 && high - v >= 0.1f) {
            changes.push_back(t);
            direction = -1;
            low = v;
        }
    }
    int most = 0;
    for (std::size_t i = 0, j = 0; j < changes.size(); ++j) {
        while (changes[j] - changes[i] >= 1.0f) ++i;
        most = std::max(most, static_cast<int>((j - i + 1) / 2));
    }
    return most;
}

// A fade keyed in normalised time, played over seconds (a loop for two seconds, or three times
// round).
int mostFlashesInASecond(const engine::KeyedCurve& curve, float seconds, bool loop) {
    const float played = loop ? std::max(3.0f * seconds, 2.0f) : seconds;
    std::vector<float> values;
    for (int i = 0; i <= static_cast<int>(played * 240.0f); ++i) {
        const float t = static_cast<float>(i) / 240.0f;
        values.push_back(curve.evaluate(loop ? std::fmod(t / seconds, 1.0f) : t / seconds));
    }
    return mostFlashesInASecond(values, 240.0f);
}

TEST(FlashRate, CountsFlashesOfAFade) {
    // Keys in normalised time.
    const engine::KeyedCurve blink = engine::KeyedCurve::linear(0.0f, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(mostFlashesInASecond(blink, 2.0f, false), 0) << "a fade in is no flash";
    const engine::KeyedCurve upDown(
        {{0.0f, 0.0f, 2.0f, 2.0f}, {0.5f, 1.0f, 2.0f, -2.0f}, {1.0f, 0.0f, -2.0f, -2.0f}});
    EXPECT_EQ(mostFlashesInASecond(upDown, 1.0f, false), 1);
    EXPECT_EQ(mostFlashesInASecond(upDown, 0.5f, true), 2);
    EXPECT_EQ(mostFlashesInASecond(upDown, 0.25f, true), 4) << "a strobe at 4 Hz";
    EXPECT_GE(mostFlashesInASecond(upDown, 0.1f, true), 9);
}

// The rule holds for every state of every animator of the game that fades an image, a group or
// a label, with or without reduced motion.
TEST(FlashRate, NoAnimatedFadeFlashesMoreThanThreeTimesASecond) {
    registerGameComponents();  // the controllers name the game's state behaviours
    engine::Engine engine;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kData + "/animators")) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        auto controller = engine::AnimatorController::loadFile(entry.path().string(), error);
        ASSERT_TRUE(controller) << error;
        for (const auto& layer : controller->layers)
            for (const auto& state : layer.states) {
                if (!state.clip || state.length <= 0.0f) continue;
                for (const engine::ClipCurve& c : state.clip->curves) {
                    using P = engine::ClipProperty;
                    const P p = c.property;
                    if (p != P::ImageA && p != P::GroupAlpha && p != P::LabelA && p != P::ImageR &&
                        p != P::ImageG && p != P::ImageB)
                        continue;
                    ++checked;
                    EXPECT_LE(mostFlashesInASecond(c.curve, state.length / std::fabs(state.speed),
                                                   state.loop),
                              3)
                        << entry.path().filename() << " " << state.name;
                }
            }
    }
    EXPECT_GT(checked, 0);
}

// As played: every canvas group's fade, frame by frame, through the tutorial to its white-out and
// the menu, through the menu into a level and back, and through a won level.
TEST(FlashRate, NoCanvasFadesFasterThanTheRuleAsTheScenesPlay) {
    registerGameComponents();
    const struct {
        const char* scene;
        const char* taps;
    } runs[] = {{"LA0", "taps/LA0-through-to-menu.taps"},
                {"MenuNewUI", "taps/MenuNewUI-LA1-and-back-to-the-list.taps"},
                {"LA1", "replays/LA1-stars3.taps"}};
    const fs::path prefs =
        fs::temp_directory_path() / ("tamberlo_flashes_" + std::to_string(::getpid()) + ".json");
    for (const auto& run : runs) {
        SCOPED_TRACE(run.scene);
        fs::remove(prefs);
        engine::SimOptions options;
        options.scene = run.scene;
        options.dataDir = kData;
        options.frames = 60 * 60;
        options.prefsPath = prefs.string();
        options.tapsPath = kData + "/" + run.taps;
        engine::Simulation sim(options);
        std::string error;
        ASSERT_TRUE(sim.load(error)) << error;
        std::map<std::string, std::vector<float>> fades;
        sim.addFrameHook([&fades](engine::Engine& engine) {
            // Keyed by the whole path: several canvases have a group of the same name.
            for (engine::CanvasGroup* g : engine.findObjectsOfType<engine::CanvasGroup>()) {
                std::string path;
                for (engine::Transform* t = &g->gameObject()->transform(); t; t = t->parent())
                    path = "/" + t->gameObject()->name + path;
                fades[path].push_back(g->alpha);
            }
        });
        sim.run();
        EXPECT_FALSE(fades.empty());
        for (const auto& [name, values] : fades)
            EXPECT_LE(mostFlashesInASecond(values, 60.0f), 3) << name;
    }
    fs::remove(prefs);
}

}  // namespace
