// The menu camera's idle drift and zooms, its back key, the camera flights, the intro gate and
// the track-built menu's touch buttons.
#include <gtest/gtest.h>

#include "../../progression/SceneDir.h"
#include "platform/animation/Tween.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/Audio.h"
#include "platform/media/AudioController.h"
#include "platform/media/Input.h"
#include "platform/scene/Operations.h"
#include "presentation/FunCam.h"
#include "sim/FunGridComponent.h"
#include "ui/legacy/GUIElement.h"
#include "ui/splash/Application.h"
#include "ui/splash/IntroController.h"
#include "ui/splash/MainMenuCamra.h"
#include "ui/splash/MenuCameraFlights.h"
#include "ui/splash/SplashComponents.h"
#include "ui/splash/TrackMenuZones.h"

namespace {

using engine::Vec3;

// Compares axis by axis, so a failure names the coordinate that is off. The tolerance applies to
// each axis, not to the distance between the points.
void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Adding a half before the cast rounds to the nearest frame, so a product just under a whole
// number doesn't lose one. At 60 frames a second, 0.3 s gives 18 frames and 1.3 s gives 78.
int framesFor(float seconds) {
    return static_cast<int>(seconds * 60.0f + 0.5f);
}

// Each test gets a fresh engine holding a single camera, so no drift or zoom carries over in the
// camera itself. `cam` is a borrowed pointer that the fixture never deletes.
class MenuCameraTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    MainMenuCamra* cam = nullptr;

    void SetUp() override {
        engine::GameObject* o = engine.createObject("Menu Camera");
        // Placed before the component is added, so the component never sees the camera at its
        // default position.
        o->transform().localPosition = {0.0f, 1.0f, -12.0f};
        cam = o->addComponent<MainMenuCamra>();
    }
    Vec3 at() const { return cam->transform().localPosition; }
};

// Each wait of 6 s covers the move of 6 s it follows: a framing every 6 s.
TEST_F(MenuCameraTest, TheIdleLoopGoesBetweenTheTwoFramingsAndStartsOver) {
    // The one spare frame carries through the later waits: the checks fall after 361, 721 and 1081
    // frames, each just past a multiple of 360.
    engine.runFrames(framesFor(6.0f) + 1);
    expectNear(at(), cam->position1);
    engine.runFrames(framesFor(6.0f));
    expectNear(at(), cam->position2);
    engine.runFrames(framesFor(6.0f));
    expectNear(at(), cam->position1);
    EXPECT_TRUE(cam->idling());
}

TEST_F(MenuCameraTest, AZoomEndsTheIdleLoopAndZoomOutDoesNotRestartIt) {
    // Three seconds is halfway through the first 6 s move, so the zoom has to interrupt a move
    // that is still running.
    engine.runFrames(framesFor(3.0f));
    cam->zoomIn();
    EXPECT_FALSE(cam->idling());
    engine.runFrames(framesFor(0.3f) + 1);
    expectNear(at(), {-0.3f, 0.93f, -10.7f});
    cam->zoomOut();
    engine.runFrames(framesFor(1.0f) + 1);
    // Zooming out ends at position1, not at the point between framings where the zoom caught the
    // camera.
    expectNear(at(), cam->position1);
    // Long after: still where zoomOut left it, no drift to position2.
    engine.runFrames(framesFor(20.0f));
    expectNear(at(), cam->position1);
    EXPECT_FALSE(cam->idling());
    // The component's own flag and the tween system are asked separately: a tween still running
    // under this name would go on moving the camera even with the flag off.
    EXPECT_FALSE(engine::tweens().running(MainMenuCamra::cAMANIM));
    // Re-enabling the camera is what starts the loop again.
    cam->setEnabled(false);
    cam->setEnabled(true);
    EXPECT_TRUE(cam->idling());
}

TEST_F(MenuCameraTest, TheTriangleZoomJumpsInThenBacksOff) {
    cam->zoomInTriangle();
    // No frame has run since the call, so the jump itself must be immediate. Only the move that
    // follows takes time.
    expectNear(at(), {-0.3f, 0.93f, -11.07f});
    engine.runFrames(framesFor(1.0f));
    // After 60 frames z must lie strictly between the two ends. The end value is due only after
    // 122 frames, about 2 s.
    EXPECT_GT(at().z, -11.07f);
    EXPECT_LT(at().z, -9.5f);
    engine.runFrames(framesFor(1.0f) + 2);
    expectNear(at(), {-0.3f, 0.93f, -9.5f});
}

TEST_F(MenuCameraTest, TheBackKeyQuitsAtOnce) {
    // quitRequested is static and outlives the test, so it is cleared here and again at the end.
    // The frame without a key then shows that only the press sets it.
    Application::quitRequested = false;
    engine.frame();
    EXPECT_FALSE(Application::quitRequested);
    engine::input().keyDown(engine::Key::Escape);
    engine.frame();
    EXPECT_TRUE(Application::quitRequested);
    // The input object is reached through a global function, so the key is released and the input
    // moved on a frame to keep this press out of later tests.
    engine::input().keyUp(engine::Key::Escape);
    engine::input().beginFrame();
    Application::quitRequested = false;
}

TEST(CameraFlight, ABodyEnteringTheVolumeFliesTheCameraOnce) {
    engine::Engine engine;
    engine::GameObject* camera = engine.createObject("Main Camera");
    // The menu camera's own drift on the same camera gives way to the flight.
    auto* drift = camera->addComponent<MainMenuCamra>();
    auto* right = engine.createObject("Right")->addComponent<MainMenuMoveCameraRight>();
    right->mainCamera = camera;
    // The two volumes stand 30 units apart, so the body can be brought to one without touching the
    // other.
    right->transform().localPosition = {10.0f, 0.0f, 0.0f};
    auto* left = engine.createObject("Left")->addComponent<MainMenuMoveCamraLeft>();
    left->mainCamera = camera;
    left->transform().localPosition = {40.0f, 0.0f, 0.0f};
    engine::GameObject* body = engine.createObject("Body");
    body->addComponent<FunGridComponent>();

    engine.runFrames(30);
    EXPECT_TRUE(drift->idling()) << "no body has come near a volume yet";
    // Slightly off the volume's centre, so contact doesn't depend on matching its position
    // exactly.
    body->transform().localPosition = {10.5f, 1.0f, 0.0f};
    engine.runFrames(framesFor(5.0f) + 2);
    expectNear(camera->transform().localPosition, {16.95f, 2.83f, -9.84f});
    EXPECT_NEAR(camera->transform().localRotation, 1.0f, 1e-3f);
    EXPECT_FALSE(drift->idling());

    // The left flight: three legs, the last ending 1.3 + 3.2 + 3 s after contact.
    body->transform().localPosition = {40.0f, 0.0f, 0.0f};
    engine.runFrames(framesFor(1.3f) + 1);
    // The tolerance is wider because this check falls where one leg ends and the next begins, and
    // the camera may already have started on the next.
    expectNear(camera->transform().localPosition, {15.8f, 2.47f, -5.5f}, 0.05f);
    // 6.2 s gives 372 frames, plus 2. With the 79 above that makes 453 since contact, just past
    // the 450 that 7.5 s needs.
    engine.runFrames(framesFor(3.2f + 3.0f) + 2);
    expectNear(camera->transform().localPosition, {27.05f, -1.0f, 0.0f});
}

// rootShown is static because the nested Menu has no pointer to the fixture. It therefore lasts
// from one test to the next, and a test must reset it before counting.
class IntroTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    static inline int rootShown = 0;

    struct Menu : engine::Component {
        void ShowRootMenu() { ++rootShown; }
    };
    static void SetUpTestSuite() {
        // Ties the name to the method, so ShowRootMenu can be invoked by name on a component type
        // that exists only in this test.
        engine::registerOperation<Menu>("ShowRootMenu", &Menu::ShowRootMenu);
    }
    // Each call adds a new menu, background and intro beside any earlier ones. The references are
    // filled in after the components are added, so run a frame only once this has returned.
    IntroController* open() {
        Menu* menu = engine.createObject("Menu")->addComponent<Menu>();
        engine::GameObject* bg = engine.createObject("IntroBackground");
        auto* intro = engine.createObject("Intro")->addComponent<IntroController>();
        intro->menuController = menu;
        intro->bgElement = bg->addComponent<GUIElement>();
        return intro;
    }
};

TEST_F(IntroTest, TheFirstOpeningPlaysTheIntroAndASecondSkipsIt) {
    rootShown = 0;
    IntroController* first = open();
    engine.frame();
    EXPECT_EQ(rootShown, 0) << "the root menu waits for the intro";
    // introShown is static: the first opening needs it still false, and the second finds it true.
    EXPECT_FALSE(IntroController::introShown);
    EXPECT_TRUE(first->bgElement->gameObject()->activeSelf());
    // Called directly, so the test doesn't have to wait for the intro to play out.
    first->OnIntroComplete();
    EXPECT_EQ(rootShown, 1);
    EXPECT_TRUE(IntroController::introShown);

    // The menu opened again in the same process.
    IntroController* second = open();
    engine.frame();
    EXPECT_EQ(rootShown, 2);
    EXPECT_FALSE(second->bgElement->gameObject()->activeSelf());
}

TEST(TrackMenuZones, TheButtonsSteerTheCameraAndALevelZonePlaysItsMusicAndLoadsTheLevel) {
    engine::Engine engine;
    SceneDir dir;
    // The marker scene for LB2 is what puts the object SceneLB2 into the engine, and finding that
    // object at the end proves the load.
    dir.addMarkerScene("LB2");
    engine.setDataDir(dir.path());
    auto* funCam = engine.createObject("Camera")->addComponent<FunCam>();
    auto* start = engine.createObject("Start")->addComponent<Startknapp>();
    start->cam = funCam;
    auto* endless = engine.createObject("Endless")->addComponent<Endlessknap>();
    endless->cam = funCam;
    start->touchStart();
    EXPECT_EQ(funCam->futurePos, (engine::Vec2{250.0f, 0.0f}));
    // The target stands at 250 from the button before, so reaching 0 shows that this button really
    // sets it.
    endless->touchStart();
    EXPECT_EQ(funCam->futurePos, (engine::Vec2{0.0f, 0.0f}));

    engine.createObject("Audio")->addComponent<engine::AudioController>();
    auto* zone = engine.createObject("Level")->addComponent<Normalknapp>();
    zone->level = "LB2";
    zone->music = 3;
    // The zone's music number 3 is expected to come out as this item, which therefore has to be
    // registered before the touch.
    engine::audio().addItem({"ompa2", "music", 1.0f, true, 30.0f});
    zone->touchStart();
    engine.frame();
    EXPECT_EQ(engine::audio().recorder()->music, "ompa2");
    EXPECT_NE(engine.find("SceneLB2"), nullptr);
}

}  // namespace
