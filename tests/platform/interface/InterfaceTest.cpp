/*
 * Drives the interface from raw input to its effects: layout, hits, clicks, tints, scrolling, key
 * focus, cancel buttons and click bindings read from scene data. Tests build canvases and boxes in
 * code or from JSON, feed touches, mouse and keys to the shared input, and run frames. Events go
 * in after beginFrame and before the engine's frame, which acts on them. Screen positions are
 * pixels from the bottom left, and on a 1920 x 1080 screen one canvas unit is one pixel. The later
 * tests also check that input taken by the interface stays hidden from the game, and where the
 * world is shown on tall screens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../runners/RunnerScene.h"
#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/interface/Interface.h"
#include "platform/media/Input.h"
#include "platform/media/Rendering.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "runners/InputControl.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::Key;
using engine::RectTransform;
using engine::TouchPhase;
using engine::Vec2;

// A component with operations data can call.
class Clicker : public engine::Component {
  public:
    // Each operation leaves its own trace, so a test can tell which one ran: add sums its
    // arguments, and switched keeps every value in order.
    int clicks = 0;
    int total = 0;
    std::vector<bool> switched;
    void click() { ++clicks; }
    void add(int n) { total += n; }
    void setOn(bool on) { switched.push_back(on); }
};

// Called again for each test in the same process, so the registry has to accept names it already
// holds. The three operations cover the shapes a binding can call here: no argument, an int and a
// bool.
void registerInterfaceTestTypes() {
    engine::registerPlatformComponents(engine::componentRegistry());
    engine::componentRegistry().add<Clicker>("Clicker");
    engine::registerOperation<Clicker>("click", &Clicker::click);
    engine::registerOperation<Clicker>("add", &Clicker::add);
    engine::registerOperation<Clicker>("setOn", &Clicker::setOn);
}

// A canvas with a higher sortOrder lies on top. The fixed reference resolution gives a scale of 1
// on a 1920 x 1080 screen, which is why most tests choose that size and write positions as plain
// pixels.
GameObject* canvasObject(const std::string& name, int sortOrder) {
    GameObject* o = engine::createObject(name);
    Canvas* c = o->addComponent<Canvas>();
    c->sortOrder = sortOrder;
    c->referenceResolution = {1920, 1080};
    o->addComponent<RectTransform>();
    return o;
}

// A rectangle under parent: anchors at one point, pivot, position and size.
RectTransform* box(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 at,
                   Vec2 size) {
    GameObject* o = engine::createObject(name, &parent->transform());
    auto* rt = o->addComponent<RectTransform>();
    // With both anchors at one point, sizeDelta is simply the size. A test that spreads the
    // anchors afterwards turns it into a difference from the anchored span.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return rt;
}

// Anchored at the parent's bottom left with a centred pivot, so centre is the middle of the box in
// the parent's units: {300, 300} with size {200, 200} covers 200 to 400 both ways. The Image makes
// the box a target for presses.
Image* imageBox(GameObject* parent, const std::string& name, Vec2 centre, Vec2 size) {
    RectTransform* rt = box(parent, name, {0, 0}, {0.5f, 0.5f}, centre, size);
    return rt->gameObject()->addComponent<Image>();
}

::testing::AssertionResult near(engine::Rect a, engine::Rect b) {
    // The tolerance is absolute and applies to each of the four numbers. A NaN fails the check,
    // since every comparison with it is false.
    const float e = 1e-3f;
    if (std::fabs(a.x - b.x) < e && std::fabs(a.y - b.y) < e && std::fabs(a.width - b.width) < e &&
        std::fabs(a.height - b.height) < e)
        return ::testing::AssertionSuccess();
    // Both rectangles are written out because EXPECT_TRUE on its own would report nothing but
    // false.
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ") != (" << b.x
           << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

class Interface : public ::testing::Test {
  protected:
    void SetUp() override { registerInterfaceTestTypes(); }
    void screen(int w, int h) { engine::input().setScreen(w, h, 96.0f); }
    // One frame with these input events, given after beginFrame as a front end does.
    template <class Fn>
    void frameWith(Fn events) {
        engine::input().beginFrame();
        events(engine::input());
        engine_.frame();
    }
    // Still goes through beginFrame, so that input meant for one frame, such as a turn of the
    // wheel, ends with that frame.
    void frame() {
        frameWith([](engine::Input&) {});
    }
    // Press and release go in separate frames, and a third frame without events follows, so that
    // the next tap with the same finger starts from an input with no touch left over.
    void tap(Vec2 at, int finger = 1) {
        frameWith([&](engine::Input& in) { in.touch(finger, at, TouchPhase::Began); });
        frameWith([&](engine::Input& in) { in.touch(finger, at, TouchPhase::Ended); });
        frame();
    }
    // Leaves the key up again, so calling it twice gives two separate presses.
    void key(Key k) {
        frameWith([&](engine::Input& in) { in.keyDown(k); });
        frameWith([&](engine::Input& in) { in.keyUp(k); });
    }
    engine::Engine engine_;
};

TEST_F(Interface, RectanglesFollowAnchorsPivotAndTheScalerAtEveryResolution) {
    GameObject* c = canvasObject("C", 0);
    RectTransform* corner = box(c, "Corner", {1, 1}, {1, 1}, {-20, -20}, {100, 50});
    RectTransform* band = box(c, "Band", {0, 0}, {0.5f, 0.5f}, {0, 0}, {-40, 0});
    // The anchors now span the full width and the lower half of the canvas, and sizeDelta is added
    // to that span: at 1920 x 1080 the band is 1920 - 40 = 1880 wide and 540 high.
    band->anchorMax = {1, 0.5f};
    RectTransform* inner =
        box(band->gameObject(), "Inner", {0.5f, 0.5f}, {0, 0}, {10, 0}, {50, 20});
    inner->transform().localScale = {2, 2, 1};
    const struct {
        int w, h;
        // 0 scales by width, 1 by height, and a value between blends the two ratios in logarithms.
        // At 1280 x 1080 the width ratio is 0.667 and the height ratio 1, so 0.5 gives the square
        // root of 0.667, about 0.816.
        float match;
        float scale;
    } cases[] = {
        {1920, 1080, 0.0f, 1.0f},
        {1280, 720, 0.0f, 2.0f / 3.0f},
        {3840, 2160, 1.0f, 2.0f},
        {1280, 1080, 1.0f, 1.0f},                                            // by height
        {1280, 1080, 0.5f, std::exp2(0.5f * std::log2(1280.0f / 1920.0f))},  // a blend
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        c->getComponent<Canvas>()->matchWidthOrHeight = k.match;
        // The size is passed in, so the layout is worked out for each case without touching the
        // input's screen.
        engine::layoutInterface({static_cast<float>(k.w), static_cast<float>(k.h)});
        const float s = k.scale, W = static_cast<float>(k.w), H = static_cast<float>(k.h);
        EXPECT_NEAR(c->getComponent<Canvas>()->currentScale(), s, 1e-5f);
        // The top right corner of the box is held 20 units in from that of the canvas, so its left
        // edge is 20 + 100 units from the right and its foot 20 + 50 from the top. At 1280 x 720
        // that puts it at (1200, 673.3), 66.7 wide and 33.3 high.
        EXPECT_TRUE(near(corner->screenBounds(), {W - 120 * s, H - 70 * s, 100 * s, 50 * s}));
        // Spread anchors: the lower half, 20 units in from each side.
        EXPECT_TRUE(near(band->screenBounds(), {20 * s, 0, W - 40 * s, H / 2}));
        // Pivot at its corner, in the band's centre plus 10, twice the size.
        const float cx = W / 2 + 10 * s, cy = H / 4;
        // Local scale works about the pivot, here the lower left corner, so that corner stays put
        // and 50 x 20 grows to 100 x 40 upward and to the right.
        EXPECT_TRUE(near(inner->screenBounds(), {cx, cy, 100 * s, 40 * s}));
    }
}

TEST_F(Interface, RotatedRectangleHitsInsideItsTurnedShape) {
    screen(1920, 1080);
    GameObject* c = canvasObject("C", 0);
    Image* bar = imageBox(c, "Bar", {960, 540}, {400, 20});
    bar->transform().localRotation = 90.0f;  // now tall and thin
    // No frame runs in this test, so the layout is asked for by hand before the raycasts.
    engine::layoutInterface();
    // (960, 700) is 160 above the centre: inside the turned bar, which reaches 200 up and down,
    // but outside the unturned one, which reaches 10. (1100, 540), 140 to the right, is the
    // reverse, so both points fail if the rotation is ignored.
    EXPECT_EQ(engine::eventSystem().raycast({960, 700}), bar->gameObject());
    EXPECT_EQ(engine::eventSystem().raycast({1100, 540}), nullptr);
}

TEST_F(Interface, TheTopmostTargetTakesThePress) {
    screen(1920, 1080);
    // Created in another order than their sortOrder (1, 5, 3), so the hits below show that
    // sortOrder decides between canvases and not the order of creation.
    GameObject* low = canvasObject("Low", 1);
    GameObject* high = canvasObject("High", 5);
    GameObject* middle = canvasObject("Middle", 3);
    Image* under = imageBox(low, "Under", {500, 500}, {400, 400});
    Image* first = imageBox(high, "First", {500, 500}, {200, 200});
    Image* second = imageBox(high, "Second", {600, 500}, {200, 200});  // later sibling: on top
    Image* ghost = imageBox(middle, "Ghost", {500, 500}, {400, 400});
    ghost->raycastTarget = false;
    engine::layoutInterface();
    auto hit = [](Vec2 p) { return engine::eventSystem().raycast(p); };
    // In x, First covers 400 to 600 and Second 500 to 700. At 450 First is the only one of the
    // two, at 550 they overlap and the later sibling wins.
    EXPECT_EQ(hit({450, 500}), first->gameObject());
    EXPECT_EQ(hit({550, 500}), second->gameObject());
    // Ghost covers the same square as Under, on a canvas above it, so without the cleared
    // raycastTarget it would be the one hit here.
    EXPECT_EQ(hit({350, 350}), under->gameObject()) << "not a raycast target: passes through";
    EXPECT_EQ(hit({900, 900}), nullptr);

    // A group that does not block lets presses through its whole part of the tree.
    high->addComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    engine::layoutInterface();
    EXPECT_EQ(hit({550, 500}), under->gameObject());
    // A disabled canvas takes nothing.
    low->getComponent<Canvas>()->setEnabled(false);
    engine::layoutInterface();
    EXPECT_EQ(hit({550, 500}), nullptr);
}

TEST_F(Interface, ClickNeedsPressAndReleaseOnTheSameButton) {
    screen(1920, 1080);
    GameObject* c = canvasObject("C", 0);
    Image* a = imageBox(c, "A", {300, 300}, {200, 200});
    Image* b = imageBox(c, "B", {800, 300}, {200, 200});
    // These counters are locals that the listeners hold by reference, while the engine belongs to
    // the fixture and outlives them, so no click may be delivered after the test body ends.
    int clicksA = 0, clicksB = 0;
    a->gameObject()->addComponent<Button>()->listeners.push_back([&] { ++clicksA; });
    b->gameObject()->addComponent<Button>()->listeners.push_back([&] { ++clicksB; });
    tap({300, 300});
    EXPECT_EQ(clicksA, 1);
    // Finger 2 presses on A, slides to B and lifts there. A has the press without the release and
    // B the release without the press, so neither counts a click.
    frameWith([](engine::Input& in) { in.touch(2, {300, 300}, TouchPhase::Began); });
    frameWith([](engine::Input& in) { in.touch(2, {800, 300}, TouchPhase::Moved); });
    frameWith([](engine::Input& in) { in.touch(2, {800, 300}, TouchPhase::Ended); });
    frame();
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    // Not interactable (itself or by a group): no click.
    a->getComponent<Button>()->interactable = false;
    tap({300, 300});
    EXPECT_EQ(clicksA, 1);
    a->getComponent<Button>()->interactable = true;
    // A's own flag is true again by now, so the Disabled state below can come only from this
    // group, which sits on the canvas object above the button.
    c->addComponent<engine::CanvasGroup>()->interactable = false;
    tap({300, 300});
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(a->getComponent<Button>()->currentState(), engine::Selectable::State::Disabled);
}

TEST_F(Interface, TheMouseOverAButtonShowsItsHighlightedTint) {
    screen(1920, 1080);
    GameObject* c = canvasObject("C", 0);
    Image* a = imageBox(c, "A", {300, 300}, {200, 200});
    Button* b = a->gameObject()->addComponent<Button>();
    b->highlightedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    // One frame before the mouse arrives, so that the test starts from a settled Normal state.
    frame();
    EXPECT_EQ(b->currentState(), engine::Selectable::State::Normal);
    for (int i = 0; i < 10; ++i)  // the fade lasts 0.1 s
        frameWith([](engine::Input& in) { in.mouseMove({300, 300}); });
    EXPECT_EQ(b->currentState(), engine::Selectable::State::Highlighted);
    // The button tints the Image on its own object. The narrow tolerance asks for a finished fade,
    // not one still on its way, both here and on the way back to 1.
    EXPECT_NEAR(a->tint.r, 0.5f, 1e-5f);
    for (int i = 0; i < 10; ++i) frameWith([](engine::Input& in) { in.mouseMove({900, 900}); });
    EXPECT_EQ(b->currentState(), engine::Selectable::State::Normal);
    EXPECT_NEAR(a->tint.r, 1.0f, 1e-5f);
}

TEST_F(Interface, ADragInAScrollViewScrollsAndClicksNothing) {
    screen(1920, 1080);
    GameObject* c = canvasObject("C", 0);
    RectTransform* view = box(c, "View", {0, 0}, {0, 0}, {0, 0}, {1000, 300});
    view->gameObject()->addComponent<Image>();
    auto* scroll = view->gameObject()->addComponent<engine::ScrollView>();
    // The view shows 1000 of the content's 3000 units, which leaves 2000 to scroll:
    // anchoredPosition.x runs from 0 to -2000 while the normalised x runs from 0 to 1.
    RectTransform* content =
        box(view->gameObject(), "Content", {0, 0}, {0, 0}, {0, 0}, {3000, 300});
    scroll->content = content;
    scroll->vertical = false;
    int clicks = 0;
    // Covers 50 to 250 both ways, so the touch at (150, 150) lands on the button first and the
    // drag has to take the press away from it.
    Image* item = imageBox(content->gameObject(), "Item", {150, 150}, {200, 200});
    item->gameObject()->addComponent<Button>()->listeners.push_back([&] { ++clicks; });
    frame();
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.0f, 1e-5f);
    frameWith([](engine::Input& in) { in.touch(1, {150, 150}, TouchPhase::Began); });
    // Moves 100 pixels left per frame, from x 150 to -850. The finger leaves the view and even the
    // screen, and the drag has to go on following it.
    for (int i = 1; i <= 10; ++i)
        frameWith([&](engine::Input& in) {
            in.touch(1, {150.0f - 100.0f * static_cast<float>(i), 150}, TouchPhase::Moved);
        });
    frameWith([](engine::Input& in) { in.touch(1, {-850, 150}, TouchPhase::Ended); });
    frame();
    EXPECT_EQ(clicks, 0);
    // The finger travels 1000 units, half of the 2000 that can scroll. The bounds, 900 units and
    // 0.45, ask for a little less, and there is no upper one, so the content may lag the finger
    // slightly or run on after it lifts.
    EXPECT_LT(content->anchoredPosition.x, -900.0f);
    EXPECT_GT(scroll->normalizedPosition().x, 0.45f);
    // Past the end it springs back inside.
    scroll->setNormalizedPosition({1, 0});
    // The end lies at x = -2000, so this puts the content at -2300, 300 units too far. It must be
    // back within 1 unit of the end after the 120 frames below.
    content->anchoredPosition.x -= 300;
    scroll->stopMovement();
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_NEAR(content->anchoredPosition.x, -2000.0f, 1.0f);
}

// The wheel over a scroll view (or over a button inside it) moves it a step per notch and stops at
// the ends; over no scroll view it moves nothing.
TEST_F(Interface, TheWheelScrollsTheViewUnderTheMouseAndStopsAtTheEnds) {
    screen(1920, 1080);
    GameObject* c = canvasObject("C", 0);
    struct View {
        engine::ScrollView* scroll;
        RectTransform* content;
    };
    auto makeView = [&](const std::string& name, Vec2 at, Vec2 size, Vec2 contentSize,
                        bool horizontal) {
        RectTransform* view = box(c, name, {0, 0}, {0, 0}, at, size);
        view->gameObject()->addComponent<Image>();
        auto* scroll = view->gameObject()->addComponent<engine::ScrollView>();
        RectTransform* content =
            box(view->gameObject(), "Content", {0, 0}, {0, 0}, {0, 0}, contentSize);
        scroll->content = content;
        scroll->horizontal = horizontal;
        scroll->vertical = !horizontal;
        // Units moved per notch. With 1000 units to scroll, three notches move 300 units, or 0.3
        // in normalised position.
        scroll->scrollSensitivity = 100.0f;
        return View{scroll, content};
    };
    // Content 1000 wider / taller than its view: a notch is a tenth of the way.
    const View across = makeView("Across", {0, 0}, {1000, 300}, {2000, 300}, true);
    // Spans x 1200 to 1500, clear of the first view, which ends at 1000, so a mouse position
    // belongs to one view at most.
    const View down = makeView("Down", {1200, 0}, {300, 600}, {300, 1600}, false);
    Image* item = imageBox(across.content->gameObject(), "Item", {150, 150}, {200, 200});
    item->gameObject()->addComponent<Button>();
    // Covers x 1600 to 1800 and y 800 to 1000, outside both views: an image that can be hit but
    // has no scroll view among its parents.
    imageBox(c, "Elsewhere", {1700, 900}, {200, 200});
    frame();
    // The normalised y is 1 at the top and 0 at the bottom, so this view starts at the opposite
    // end from the value 0 the other one starts with.
    down.scroll->setNormalizedPosition({0, 1});  // a list read from the top
    frame();

    // The mouse moves and the wheel turns within one frame, so the turn has to go to what is under
    // the new position, not the old one.
    auto wheel = [&](Vec2 at, Vec2 notches) {
        frameWith([&](engine::Input& in) {
            in.mouseMove(at);
            in.mouseWheel(notches);
        });
    };
    struct Case {
        const char* what;
        const View* view;
        Vec2 at;
        Vec2 notches;
        Vec2 expected;  // normalised position after the turn
    };
    // The cases form a sequence, each starting where the one before left its view: across goes 0,
    // 0.3, 0.2, 0.4, 1, 0 and down goes 1, 0.8, 1, 0. Reordering or removing one changes the
    // results after it. The last two start with down at its bottom and turn 4 notches away, which
    // would show as 0.4 if the view moved.
    const Case cases[] = {
        {"toward the user over a button scrolls right", &across, {150, 150}, {0, -3}, {0.3f, 0}},
        {"away scrolls back left", &across, {500, 150}, {0, 1}, {0.2f, 0}},
        {"a tilt right scrolls right", &across, {500, 150}, {2, 0}, {0.4f, 0}},
        {"far past the right end stops at it", &across, {500, 150}, {0, -40}, {1, 0}},
        {"far past the left end stops at it", &across, {500, 150}, {0, 40}, {0, 0}},
        {"toward the user scrolls a list down", &down, {1300, 300}, {0, -2}, {0, 0.8f}},
        {"away past the top stops at it", &down, {1300, 300}, {0, 5}, {0, 1}},
        {"past the bottom stops at it", &down, {1300, 300}, {0, -15}, {0, 0}},
        {"over another image nothing moves", &down, {1700, 900}, {0, 4}, {0, 0}},
        {"over nothing nothing moves", &down, {1700, 300}, {0, 4}, {0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The view that is not named in the case is compared exactly, without a tolerance, since
        // it must not move at all.
        const Vec2 otherBefore = (k.view == &across ? down : across).scroll->normalizedPosition();
        wheel(k.at, k.notches);
        frame();  // no overshoot to spring back from
        const Vec2 n = k.view->scroll->normalizedPosition();
        EXPECT_NEAR(n.x, k.expected.x, 1e-4f);
        EXPECT_NEAR(n.y, k.expected.y, 1e-4f);
        const Vec2 other = (k.view == &across ? down : across).scroll->normalizedPosition();
        EXPECT_EQ(other.x, otherBefore.x);
        EXPECT_EQ(other.y, otherBefore.y);
    }
    // The turn belongs to one frame.
    EXPECT_EQ(engine::input().mouseScrollDelta().y, 0.0f);
}

TEST(InterfaceInput, ATouchTheInterfaceTakesNeverReachesTheRunners) {
    runners_test::RunnerScene s;
    registerInterfaceTestTypes();
    engine::input().setScreen(1280, 720, 96.0f);
    PlatformComponent* ground = s.platform({-6000, 0}, {6000, 0});
    s.start();
    engine::createObject("Input")->addComponent<InputControl>();
    GameObject* c = canvasObject("C", 0);
    // A pause button in the top right corner: the front runner's half.
    Image* pause = imageBox(c, "Pause", {1800, 960}, {160, 160});
    int clicks = 0;
    pause->gameObject()->addComponent<Button>()->listeners.push_back([&] { ++clicks; });
    // A frame before the first touch, so that the canvas has been through one update when the
    // button is pressed.
    s.engine.frame();
    auto frame = [&](int finger, Vec2 at, TouchPhase phase) {
        // Both runners are put back on the ground at a set speed before every frame, so a jump
        // from an earlier call cannot carry over and a take-off answers this call alone. Their x
        // is kept, so they go on along the platform.
        for (NinjaKembo* r : {s.first, s.second}) {
            const float x = r->transform().position().x;
            r->transform().setPosition({x, 0, 0});
            r->platform = ground;
            // Counted from the platform's left end, which is at x = -6000: a runner at x = 10
            // stands at 6010.
            r->platformPosition = x + 6000.0f;
            r->speed = {12, 0};
        }
        engine::input().beginFrame();
        // Finger 0 stands for no event. A finger that went down in an earlier call and has not
        // ended stays down, which is how the held case is made.
        if (finger) engine::input().touch(finger, at, phase);
        s.engine.frame();
        return runners_test::RunnerScene::tookOff(*s.first);
    };
    // On this screen the button covers about 1147 to 1253 in x and 587 to 693 in y, so the point
    // lies inside it.
    const Vec2 onButton{1200, 680};  // (1800, 960) at 2/3 scale
    EXPECT_FALSE(frame(1, onButton, TouchPhase::Began));
    EXPECT_FALSE(frame(0, {}, TouchPhase::Stationary)) << "held on the button";
    EXPECT_FALSE(frame(1, onButton, TouchPhase::Ended));
    EXPECT_FALSE(frame(0, {}, TouchPhase::Stationary));
    EXPECT_EQ(clicks, 1);
    // Beside the button the same half jumps.
    EXPECT_TRUE(frame(2, {1000, 400}, TouchPhase::Began));
}

TEST_F(Interface, DataBindsClicksToRegisteredOperations) {
    screen(1920, 1080);
    // The target is written both ways a binding allows: with a separate component key, and joined
    // as "Menu:Clicker". B covers 0 to 200 in x and T 300 to 500, so the taps at x 100 and 400
    // reach one each.
    const auto scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Menu", "components": [{"type": "Clicker"}]},
      {"name": "C", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
       "children": [{"name": "B", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "sizeDelta": [200, 200]},
         {"type": "Image"},
         {"type": "Button", "onClick": [
           {"target": "Menu", "component": "Clicker", "operation": "click"},
           {"target": "Menu:Clicker", "operation": "add", "argument": 5}]}]},
        {"name": "T", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [300, 0], "sizeDelta": [200, 200]},
         {"type": "Image"},
         {"type": "Toggle", "isOn": false, "onValueChanged": [
           {"target": "Menu", "component": "Clicker", "operation": "setOn"},
           {"target": "Menu", "component": "Clicker", "operation": "setOn", "argument": true}]}]}]}]})");
    engine::BuiltObjects built;
    std::string error;
    // Stops the test on failure, as there would be no usable scene to hand to the engine.
    ASSERT_TRUE(engine::buildSceneJson(scene, "mem.json", "", built, error)) << error;
    // The built objects are moved into the engine, so built must not be used after this.
    engine_.activateBuiltScene("Mem", std::move(built), engine::LoadSceneMode::Single);
    tap({100, 100});
    Clicker* menu = engine_.find("Menu")->getComponent<Clicker>();
    // One click runs both calls bound to the button: click once and add with 5.
    EXPECT_EQ(menu->clicks, 1);
    EXPECT_EQ(menu->total, 5);
    EXPECT_EQ(engine::eventSystem().lastClickedPath(), "C/B");
    // A toggle gives its new state to an operation the data gives no value.
    tap({400, 100});
    tap({400, 100});
    // Each tap makes two calls in the order of the data: the first gets the new state, the second
    // its fixed argument true. Switching on gives true, true and switching off gives false, true.
    EXPECT_EQ(menu->switched, (std::vector<bool>{true, true, false, true}));
    EXPECT_FALSE(engine_.find("C/T")->getComponent<engine::Toggle>()->isOn);
}

TEST_F(Interface, BadBindingsAreRefusedWithTheFileAndPath) {
    const struct {
        const char* call;
        // Compared as a whole: the file, a JSON pointer to the place at fault, then the reason. A
        // slash inside a key is written as ~1 in a pointer, so the key "a/b" appears as a~1b.
        const char* message;
    } cases[] = {
        {R"({"target": "Menu", "component": "Clicker", "operation": "nope"})",
         "mem.json: /objects/1/components/0/onClick/0/operation: unknown operation \"nope\" of "
         "Clicker"},
        {R"({"target": "Menu", "component": "Button", "operation": "click"})",
         "mem.json: /objects/1/components/0/onClick/0/target: no component Button on \"Menu\""},
        {R"({"target": "B", "component": "Button", "operation": "click"})",
         "mem.json: /objects/1/components/0/onClick/0/operation: unknown operation \"click\" of "
         "Button"},
        {R"({"target": "Menu", "component": "Clicker", "operation": "add", "argument": "x"})",
         "mem.json: /objects/1/components/0/onClick/0/operation: operation \"add\" takes an int, "
         "given a string of Clicker"},
        {R"({"target": "Menu", "operation": "click"})",
         "mem.json: /objects/1/components/0/onClick/0: missing \"component\" (or a target "
         "\"PATH:Type\")"},
        {R"({"target": "Nobody", "component": "Clicker", "operation": "click"})",
         "mem.json: /objects/1/components/0/onClick/0/target: no object \"Nobody\""},
        {"42",
         "mem.json: /objects/1/components/0/onClick/0: expected a call {\"target\", "
         "\"component\", \"operation\"}, found a number"},
        {R"({"target": "Menu", "component": "Clicker", "operation": "click", "a/b": 1})",
         "mem.json: /objects/1/components/0/onClick/0/a~1b: unknown key of a call"},
        {R"({"target": "", "component": "Clicker", "operation": "click"})",
         "mem.json: /objects/1/components/0/onClick/0/target: expected a non-empty string, found "
         "a string"},
        {R"({"target": "Menu", "component": "Clicker"})",
         "mem.json: /objects/1/components/0/onClick/0: missing \"operation\""},
        {R"({"target": "Menu", "component": "Clicker", "operation": "add", "argument": [1]})",
         "mem.json: /objects/1/components/0/onClick/0/argument: expected a bool, number or string, "
         "found an array"},
        {R"({"target": "Menu", "component": "Clicker", "operation": "add", "argument": 9999999999})",
         "mem.json: /objects/1/components/0/onClick/0/argument: out of range for an integer: "
         "9999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // The call is pasted in as text, so it may be any JSON value, even the bare 42. It is
        // always the first call of the first component of the second object, which gives the paths
        // their common start /objects/1/components/0/onClick/0.
        const auto scene = nlohmann::json::parse(
            std::string(R"({"objects": [{"name": "Menu", "components": [{"type": "Clicker"}]},
              {"name": "B", "components": [{"type": "Button", "onClick": [)") +
            c.call + "]}]}]}");
        engine::BuiltObjects built;
        std::string error;
        EXPECT_FALSE(engine::buildSceneJson(scene, "mem.json", "", built, error));
        EXPECT_EQ(error, c.message);
        // Menu comes first and is valid in itself, yet nothing of it may remain: a scene with one
        // bad binding is refused whole.
        EXPECT_TRUE(built.objects.empty());
    }
}

TEST_F(Interface, KeysMoveAVisibleFocusAndPressIt) {
    screen(1920, 1080);
    GameObject* c = canvasObject("C", 0);
    std::string pressed;
    auto button = [&](const char* name, Vec2 at) {
        Image* i = imageBox(c, name, at, {200, 100});
        auto* b = i->gameObject()->addComponent<Button>();
        // pressed is held by reference, so the string collects the names in the order of the
        // presses; name points to a string literal and stays valid.
        b->listeners.push_back([&pressed, name] { pressed += name; });
        return b;
    };
    Button* left = button("L", {400, 600});
    Button* middle = button("M", {960, 600});
    // R is 20 units higher than its neighbours and D is 20 to the right of M, so the arrows have
    // to find a neighbour that is not exactly in line.
    Button* right = button("R", {1500, 620});
    Button* below = button("D", {980, 200});
    frame();
    EXPECT_EQ(engine::eventSystem().focusable().size(), 4u);
    key(Key::RightArrow);  // the first key shows the focus on the first button
    EXPECT_EQ(engine::eventSystem().selected(), left);
    EXPECT_TRUE(engine::eventSystem().focusVisible());
    key(Key::RightArrow);
    EXPECT_EQ(engine::eventSystem().selected(), middle);
    key(Key::DownArrow);
    EXPECT_EQ(engine::eventSystem().selected(), below);
    key(Key::UpArrow);
    EXPECT_EQ(engine::eventSystem().selected(), middle);
    key(Key::RightArrow);
    EXPECT_EQ(engine::eventSystem().selected(), right);
    key(Key::RightArrow);
    EXPECT_EQ(engine::eventSystem().selected(), right) << "nothing further right";
    key(Key::Tab);
    EXPECT_EQ(engine::eventSystem().selected(), below);
    key(Key::Tab);
    EXPECT_EQ(engine::eventSystem().selected(), left) << "Tab wraps";
    // Named neighbours win over the layout.
    left->selectOnRight = right;
    key(Key::RightArrow);
    EXPECT_EQ(engine::eventSystem().selected(), right);
    // Return and Space each press the focused button, hence R twice.
    key(Key::Return);
    key(Key::Space);
    EXPECT_EQ(pressed, "RR");
    EXPECT_EQ(right->currentState(), engine::Selectable::State::Highlighted);
    // The game saw none of those keys.
    frameWith([](engine::Input& in) { in.keyDown(Key::LeftArrow); });
    EXPECT_FALSE(engine::input().getKeyDown(Key::LeftArrow));
    frameWith([](engine::Input& in) { in.keyUp(Key::LeftArrow); });
    EXPECT_FALSE(engine::input().getKeyUp(Key::LeftArrow));
    // With no focusable button on screen the keys are the game's again.
    for (Button* b : {left, middle, right, below}) b->gameObject()->setActive(false);
    // Gives the event system a frame to notice that its buttons are gone before the next key
    // comes.
    frame();
    frameWith([](engine::Input& in) { in.keyDown(Key::LeftArrow); });
    EXPECT_TRUE(engine::input().getKeyDown(Key::LeftArrow));
    EXPECT_EQ(engine::eventSystem().selected(), nullptr);
}

TEST_F(Interface, EscapePressesTheTopmostCancelButtonThatCanBePressed) {
    screen(1920, 1080);
    GameObject* pauseCanvas = canvasObject("Pause", 1);
    GameObject* menuCanvas = canvasObject("Menu", 2);
    std::string pressed;
    auto button = [&](GameObject* canvas, const char* name) {
        auto* b =
            imageBox(canvas, name, {100, 100}, {100, 100})->gameObject()->addComponent<Button>();
        b->listeners.push_back([&pressed, name] { pressed += name; });
        // Each canvas names its own cancel button. Both buttons lie at the same place, so which
        // one answers Escape depends on their canvases.
        canvas->getComponent<Canvas>()->cancelButton = b;
        return b;
    };
    button(pauseCanvas, "pause");
    Button* play = button(menuCanvas, "play");
    // Takes the result in the frame of the press, then lets the key go so that the next call is a
    // fresh press. The key has to stay hidden from the game whatever the result, even when no
    // button answers.
    auto escape = [&] {
        frameWith([](engine::Input& in) { in.keyDown(Key::Escape); });
        const auto result = engine::eventSystem().lastCancel();
        EXPECT_FALSE(engine::input().getKeyDown(Key::Escape));
        frameWith([](engine::Input& in) { in.keyUp(Key::Escape); });
        return result;
    };
    frame();
    EXPECT_EQ(escape(), engine::CancelResult::Pressed);
    EXPECT_EQ(pressed, "play");
    // Hidden off screen (as an animation hides it): the canvas below answers.
    play->getComponent<RectTransform>()->anchoredPosition = {-500, 100};
    EXPECT_EQ(escape(), engine::CancelResult::Pressed);
    EXPECT_EQ(pressed, "playpause");
    // Now neither button can be pressed: play is off screen and pause is not interactable. Both
    // canvases still name one, so the answer is NotPressable.
    pauseCanvas->getComponent<Canvas>()->cancelButton->interactable = false;
    EXPECT_EQ(escape(), engine::CancelResult::NotPressable);
    // Disabled canvases do not count, so no cancel button is named at all, which is a different
    // result from having one that cannot be pressed.
    pauseCanvas->getComponent<Canvas>()->setEnabled(false);
    menuCanvas->getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(escape(), engine::CancelResult::NoneNamed);
    EXPECT_EQ(pressed, "playpause");
}

}  // namespace

namespace {

// A tall or narrow screen shows the world in a 4:3 band across its middle, and the camera maps
// points into that band; the interface keeps the whole screen.
TEST(WorldView, TallScreensShowTheWorldInABandOfTheNarrowestAspect) {
    const struct {
        int w, h;
        // In pixels, from the lower left. At 720 x 1280 the band is 720 * 3 / 4 = 540 high, and
        // the remaining 740 is split into 370 below and 370 above. A screen of 4:3 or wider is
        // used whole.
        engine::Rect band;
    } cases[] = {
        {1280, 720, {0, 0, 1280, 720}},
        {1024, 768, {0, 0, 1024, 768}},   // exactly 4:3
        {720, 1280, {0, 370, 720, 540}},  // a phone held upright
        {1000, 1000, {0, 125, 1000, 750}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(engine::Input::worldViewFor(c.w, c.h), c.band);
    }
    engine::Engine e;
    engine::input().setScreen(720, 1280, 96.0f);
    GameObject* cam = engine::createObject("Camera");
    // The camera stands 100 units from the plane z = 0, and the depth of 100 given to
    // screenToWorldPoint below leads back to that plane.
    cam->transform().localPosition = {0, 0, -100};
    auto* camera = cam->addComponent<engine::Camera>();
    // The aspect is that of the band, 720 / 540, not that of the screen, 720 / 1280.
    EXPECT_NEAR(camera->aspect(), 4.0f / 3.0f, 1e-6f);
    const engine::Vec3 centre = camera->worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 360.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 640.0f, 1e-3f);
    const engine::Vec3 back = camera->screenToWorldPoint({360.0f, 370.0f, 100.0f});  // band's foot
    EXPECT_NEAR(back.x, 0.0f, 1e-3f);
    // fieldOfView is the full vertical angle in degrees, so at distance 100 the lower edge of the
    // view is 100 * tan(half of it) below the axis. Mapped over the whole screen, y = 370 would be
    // only 270 / 640 of the way to that edge, so this tells the band from the screen where the
    // centre point cannot.
    EXPECT_NEAR(back.y, -100.0f * std::tan(camera->fieldOfView * 0.5f * engine::kDeg2Rad), 1e-2f);
}

}  // namespace
