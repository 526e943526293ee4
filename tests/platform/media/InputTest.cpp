/*
 * Feeds touch, key and mouse events to Input and checks what a game would read in each frame.
 * Events arrive between calls to beginFrame, which ages the state: new touches become stationary,
 * finished ones go away and key edges are cleared. Events that would hide one another within a
 * frame are held back, so a touch shows its start in one frame and its end in a later one. Most
 * tests use their own Input; the reset test uses the shared one.
 */
#include <gtest/gtest.h>

#include "platform/core/Reset.h"
#include "platform/media/Input.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

namespace {
// The phase each finger shows, in touch order, as "finger:phase".
std::vector<std::string> phases(const Input& in) {
    // Indexed by the phase's numeric value, so the order must match TouchPhase.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::vector<std::string> out;
    for (const auto& t : in.touches())
        out.push_back(std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)]);
    return out;
}
using V = std::vector<std::string>;
}  // namespace

TEST(Input, TouchesAgeFrameByFrame) {
    Input in;
    in.beginFrame();
    in.touch(3, {100, 200}, TouchPhase::Began);
    EXPECT_EQ(phases(in), V{"3:Began"});
    in.beginFrame();
    EXPECT_EQ(phases(in), V{"3:Stationary"});
    in.touch(3, {110, 190}, TouchPhase::Moved);
    in.touch(3, {115, 185}, TouchPhase::Moved);
    EXPECT_EQ(phases(in), V{"3:Moved"});
    // The delta adds up over the frame, from (100, 200) to (115, 185), rather than giving only the
    // last step of (5, -5).
    EXPECT_EQ(in.getTouch(0).deltaPosition, (Vec2{15, -15}));
    in.touch(3, {115, 185}, TouchPhase::Stationary);
    EXPECT_EQ(phases(in), V{"3:Moved"}) << "a later stationary report hides no move";
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).deltaPosition, (Vec2{0, 0}));
    // An ended touch stays readable, at its final position, until the next beginFrame removes it.
    in.touch(3, {120, 180}, TouchPhase::Ended);
    EXPECT_EQ(phases(in), V{"3:Ended"});
    EXPECT_EQ(in.getTouch(0).position, (Vec2{120, 180}));
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, ATapWithinOneFrameShowsItsStartThenItsEnd) {
    Input in;
    in.beginFrame();
    in.touch(0, {10, 10}, TouchPhase::Began);
    // The finger already shows Began in this frame, so its end waits for the next beginFrame. A
    // cancel waits in the same way.
    in.touch(0, {12, 10}, TouchPhase::Ended);
    in.touch(1, {50, 50}, TouchPhase::Began);
    in.touch(1, {50, 50}, TouchPhase::Canceled);
    EXPECT_EQ(phases(in), (V{"0:Began", "1:Began"}));
    in.beginFrame();
    EXPECT_EQ(phases(in), (V{"0:Ended", "1:Canceled"}));
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, AFingerThatEndsAndTouchesAgainInOneFrameIsTwoTouches) {
    Input in;
    in.beginFrame();
    in.touch(0, {10, 10}, TouchPhase::Began);
    in.beginFrame();
    in.touch(0, {10, 10}, TouchPhase::Ended);
    // The id is still taken by the touch that just ended, so the new one appears only in the next
    // frame, at its own position.
    in.touch(0, {30, 30}, TouchPhase::Began);
    EXPECT_EQ(phases(in), V{"0:Ended"});
    in.beginFrame();
    EXPECT_EQ(phases(in), V{"0:Began"});
    EXPECT_EQ(in.getTouch(0).position, (Vec2{30, 30}));
}

TEST(Input, EventsOutOfOrderAreMadeSense) {
    Input in;
    in.beginFrame();
    in.touch(5, {1, 1}, TouchPhase::Ended);  // nothing to end
    EXPECT_EQ(in.touchCount(), 0);
    in.touch(5, {1, 1}, TouchPhase::Moved);  // its start was missed
    EXPECT_EQ(phases(in), V{"5:Began"});
    in.beginFrame();
    // A second start for a finger that is down counts as a move, not as another touch.
    in.touch(5, {2, 2}, TouchPhase::Began);  // already down
    EXPECT_EQ(phases(in), V{"5:Moved"});
}

TEST(Input, KeyAndButtonEdgesLastOneFrame) {
    Input in;
    in.beginFrame();
    in.keyDown(Key::Space);
    // Pressing a held key again is ignored, both here and in the next frame, where it must not
    // give a new down edge.
    in.keyDown(Key::Space);  // repeat
    in.mouseButton(0, true, {5, 6});
    EXPECT_TRUE(in.getKeyDown(Key::Space));
    EXPECT_TRUE(in.getKey(Key::Space));
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), (Vec2{5, 6}));
    in.beginFrame();
    in.keyDown(Key::Space);  // still held: no new press
    EXPECT_FALSE(in.getKeyDown(Key::Space));
    EXPECT_TRUE(in.getKey(Key::Space));
    EXPECT_TRUE(in.getMouseButton(0));
    EXPECT_FALSE(in.getMouseButtonDown(0));
    in.keyUp(Key::Space);
    in.mouseButton(0, false, {5, 6});
    EXPECT_TRUE(in.getKeyUp(Key::Space));
    EXPECT_FALSE(in.getKey(Key::Space));
    EXPECT_TRUE(in.getMouseButtonUp(0));
    in.beginFrame();
    EXPECT_FALSE(in.getKeyUp(Key::Space));
    // A press and release within one frame still shows both edges.
    in.keyDown(Key::Escape);
    in.keyUp(Key::Escape);
    EXPECT_TRUE(in.getKeyDown(Key::Escape));
    EXPECT_TRUE(in.getKeyUp(Key::Escape));
    // Asking about a key or button that was never pressed, even one outside the usual range, gives
    // false.
    EXPECT_FALSE(in.getKey(Key::Count));
    EXPECT_FALSE(in.getMouseButton(7));
}

TEST(Input, TheSingletonResetsToAFreshState) {
    engine::input().setScreen(800, 600, 160);
    engine::input().touch(1, {1, 1}, TouchPhase::Began);
    engine::input().keyDown(Key::A);
    engine::input().setSystemLanguage("nb_NO");
    // Screen size, touches, keys and language all return to their defaults, so one test can't leak
    // input into the next.
    engine::resetStatics();
    EXPECT_EQ(engine::input().touchCount(), 0);
    EXPECT_FALSE(engine::input().getKey(Key::A));
    EXPECT_EQ(engine::input().screenWidth(), 1280);
    EXPECT_EQ(engine::input().systemLanguage(), "");
}

// A flood of fingers in one frame, half of them taken by the interface: each finger is found and
// each claim made without a walk over all the others (a million would take minutes that way).
TEST(Input, AMillionFingersInOneFrameAreEachFoundOnce) {
    Input in;
    constexpr int kFingers = 1'000'000;
    in.beginFrame();
    for (int id = 0; id < kFingers; ++id) in.touch(id, {1, 1}, TouchPhase::Began);
    // Claimed touches stay in allTouches but leave touchCount and getTouch. With the even ids
    // claimed, index i gives finger 2i + 1: index 0 is finger 1 and index 499,999 is finger
    // 999,999.
    for (int id = 0; id < kFingers; id += 2) in.claimTouch(id);
    for (int id = 0; id < kFingers; ++id) in.touch(id, {2, 2}, TouchPhase::Moved);
    ASSERT_EQ(in.allTouches().size(), static_cast<std::size_t>(kFingers));
    ASSERT_EQ(in.touchCount(), kFingers / 2);
    EXPECT_EQ(in.getTouch(0).fingerId, 1);
    EXPECT_EQ(in.getTouch(kFingers / 2 - 1).fingerId, kFingers - 1);
    EXPECT_TRUE(in.touchClaimed(kFingers - 2));
    in.beginFrame();
    // Claims last across frames while the finger is down, so the count is still half when the
    // touches end.
    for (int id = 0; id < kFingers; ++id) in.touch(id, {2, 2}, TouchPhase::Ended);
    ASSERT_EQ(in.touchCount(), kFingers / 2);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    in.beginFrame();
    EXPECT_EQ(in.allTouches().size(), 0u);
    // The claim goes away together with its finished touch.
    EXPECT_FALSE(in.touchClaimed(0));
}
