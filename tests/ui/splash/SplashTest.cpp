// The splash's timeline in scaled time, its hand-over and its skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "../../progression/SceneDir.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/media/Input.h"
#include "platform/media/Mesh.h"
#include "ui/splash/SplashAnimManager.h"
#include "ui/splash/SplashLogo.h"

namespace {

using engine::Vec3;

// When a watched value first leaves its start and when it last changes, in scaled seconds.
struct Watch {
    explicit Watch(std::function<float()> r) : read(std::move(r)) {}
    std::function<float()> read;
    float start = 0.0f;
    std::optional<double> began;
    double settled = 0.0;
    float last = 0.0f;
};

class SplashTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    SceneDir dir;
    SplashAnimManager* manager = nullptr;

    void SetUp() override {
        dir.addMarkerScene("Next");
        engine.setDataDir(dir.path());
        engine::GameObject* water = engine.createObject("Water");
        water->transform().localPosition = {0.0f, -4.0f, 0.0f};
        manager = engine.createObject("Splash")->addComponent<SplashAnimManager>();
        manager->loadLevelWithName = "Next";
    }

    // Runs frames until the next scene is up (or a limit), watching each value.
    void run(std::vector<Watch*> watches, const std::function<void()>& eachFrame = {},
             int frameLimit = 1000) {
        for (Watch* w : watches) w->start = w->last = w->read();
        for (int i = 0; i < frameLimit; ++i) {
            engine.frame();
            if (engine.find("SceneNext")) break;
            const double t = engine.gameClock();
            for (Watch* w : watches) {
                const float v = w->read();
                if (!w->began && v != w->start) w->began = t - engine.time().deltaTime;
                if (v != w->last) w->settled = t;
                w->last = v;
            }
            if (eachFrame) eachFrame();
        }
    }
};

// One frame of 1/60 s at the splash's 1.2 time scale.
constexpr double kFrame = 1.2 / 60.0;

TEST_F(SplashTest, TheMarksAnimationsKeepTheirTimesAndTheNextSceneComesAt9Point8) {
    engine::GameObject* cam = engine.createObject("Camera");
    cam->addComponent<ZommInOnOrvikLogo>();
    engine::GameObject* circle = engine.createObject("Circle");
    auto* move = circle->addComponent<MoveOrvikCircle>();
    move->path = {{1, 0, 0}, {2, 1, 0}};
    move->scale = {{2, 2, 1}, {6, 6, 1}, {4, 4, 1}, {5, 5, 1}};
    engine::GameObject* outline = engine.createObject("Outline");
    auto* ring = outline->addComponent<engine::MeshFilter>();
    ring->build = "ring";
    ring->toDegrees = 0.0f;
    outline->addComponent<ExpandOrvikOutline>();
    engine::GameObject* protons = engine.createObject("Protons");
    protons->addComponent<RotateProtons>();

    Watch zoom{[&] { return cam->transform().position().z; }};
    Watch path{[&] { return circle->transform().localPosition.x; }};
    Watch startAngle{[&] { return ring->fromDegrees; }};
    Watch endAngle{[&] { return ring->toDegrees; }};
    Watch turn{[&] { return protons->transform().localRotation; }};
    // The scale should run through its keyframes in equal spans of 0.625 s from 4.9 s: the
    // largest gap from that line, over the whole run.
    auto expectedScale = [](double t) {
        const double keys[] = {1, 2, 6, 4, 5};
        const double u = std::clamp((t - 4.9) / 0.625, 0.0, 4.0);
        const int i = std::min(static_cast<int>(u), 3);
        return keys[i] + (keys[i + 1] - keys[i]) * (u - i);
    };
    double worst = 0.0;
    Watch scale{[&] { return circle->transform().localScale.x; }};
    run({&zoom, &path, &startAngle, &endAngle, &turn, &scale},
        [&] { worst = std::max(worst, std::abs(scale.last - expectedScale(engine.gameClock()))); });
    ASSERT_TRUE(zoom.began && path.began && endAngle.began && turn.began);
    EXPECT_NEAR(*zoom.began, 5.3, kFrame);
    EXPECT_NEAR(*path.began, 4.9, kFrame);
    EXPECT_NEAR(*endAngle.began, 6.9, kFrame);
    // The quintic curve is flat at its end: the last visible change comes a frame or two early.
    EXPECT_NEAR(endAngle.settled, 8.9, 2 * kFrame);
    EXPECT_NEAR(*turn.began, 6.9, kFrame);
    EXPECT_NEAR(turn.settled, 8.9, 2 * kFrame);
    // The values last seen before the scene change (its objects are gone after it).
    EXPECT_FLOAT_EQ(endAngle.last, 360.0f);
    EXPECT_NEAR(startAngle.last, 89.02f, 1e-3f);
    EXPECT_NEAR(turn.last, -360.0f, 1e-3f);
    // Four keyframes of 0.625 s each from 4.9 s: each is reached as the next begins.
    ASSERT_TRUE(scale.began);
    EXPECT_NEAR(*scale.began, 4.9, kFrame);
    // One frame at the steepest keyframe moves the scale by 6.4 * 0.02.
    EXPECT_LT(worst, 0.14);
    EXPECT_FLOAT_EQ(scale.last, 5.0f);
    // The zoom is still under way when the next scene comes in, at 9.8 s of scaled time.
    EXPECT_NE(engine.find("SceneNext"), nullptr);
    EXPECT_NEAR(engine.gameClock(), 9.8, 2 * kFrame);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(SplashTest, TheWaterRisesFromThreeAndAHalfSecondsAndDriftsRight) {
    engine::GameObject* water = engine.find("Water");
    Watch height{[&] { return water->transform().position().y; }};
    run({&height}, {}, 300);
    ASSERT_TRUE(height.began);
    EXPECT_NEAR(*height.began, 3.5, kFrame);
    EXPECT_NEAR(height.settled, 5.0, kFrame);
    EXPECT_FLOAT_EQ(water->transform().position().y, 5.5f);
    // 20 units per second of (scaled) frame time.
    EXPECT_NEAR(water->transform().position().x, 20.0 * engine.gameClock(), 0.5);
}

TEST_F(SplashTest, AButtonOrSkipHandsOverAtOnce) {
    engine.runFrames(3);
    EXPECT_EQ(engine.find("SceneNext"), nullptr);
    engine::input().keyDown(engine::Key::JoystickButton0);
    engine.frame();
    EXPECT_NE(engine.find("SceneNext"), nullptr);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_LT(engine.gameClock(), 0.2);
    engine::input().beginFrame();
}

TEST_F(SplashTest, AMissingNextSceneLeavesTheSplashUp) {
    manager->loadLevelWithName = "Nowhere";
    engine.runFrames(520);
    EXPECT_NE(engine.find("Splash"), nullptr);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
}

}  // namespace
