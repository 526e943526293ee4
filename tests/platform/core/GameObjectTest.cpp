/*
 * Checks how objects and components are looked up in a running engine, and how parent and child
 * transforms combine. The lookup tests share one small tree, rebuilt for each test, whose inactive
 * branch and disabled marker tell the default searches from those asked to include inactive ones.
 * The transform tests make engines of their own: one carries a child through composing, setting a
 * world position and unparenting, the other moves objects between parents and reads the link from
 * both ends.
 */
#include <gtest/gtest.h>

#include "../TestComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

using engine::GameObject;
using enginetest::Marker;
using enginetest::Probe;
using enginetest::SubProbe;

// Level ─┬─ Ground (Marker 1)
//        ├─ Hidden (inactive) ── Deep (Marker 2, Probe)
//        └─ Sub (SubProbe) ── Leaf (Marker 3)
// Other (Marker 4, disabled)
class Finding : public ::testing::Test {
  protected:
    // Objects are made in the order of a depth-first walk, so creation order and tree order agree
    // and the id lists come out ascending. Adding an object out of turn would make the expected
    // lists depend on which of the two a search follows.
    void SetUp() override {
        level = engine_.createObject("Level");
        ground = engine_.createObject("Ground", &level->transform());
        ground->addComponent<Marker>()->id = 1;
        hidden = engine_.createObject("Hidden", &level->transform());
        deep = engine_.createObject("Deep", &hidden->transform());
        deep->addComponent<Marker>()->id = 2;
        deep->addComponent<Probe>();
        // No call touches Deep itself, so a search that skips Deep has to look at its ancestors.
        hidden->setActive(false);
        sub = engine_.createObject("Sub", &level->transform());
        sub->addComponent<SubProbe>();
        leaf = engine_.createObject("Leaf", &sub->transform());
        leaf->addComponent<Marker>()->id = 3;
        other = engine_.createObject("Other");
        auto* m = other->addComponent<Marker>();
        m->id = 4;
        m->setEnabled(false);
    }
    static std::vector<int> ids(const std::vector<Marker*>& ms) {
        std::vector<int> out;
        for (auto* m : ms) out.push_back(m->id);
        return out;
    }
    engine::Engine engine_;
    GameObject *level, *ground, *hidden, *deep, *sub, *leaf, *other;
};

// A bare name matches at any depth, while a path is walked down from a root: Ground is found by
// name although it is a child, and "/Ground" is not.
TEST_F(Finding, ByNameAndPathSkippingInactiveObjects) {
    EXPECT_EQ(engine_.find("Ground"), ground);
    EXPECT_EQ(engine_.find("Level/Sub/Leaf"), leaf);
    EXPECT_EQ(engine_.find("/Level"), level);
    EXPECT_EQ(engine_.find("/Ground"), nullptr);  // not a root
    EXPECT_EQ(engine_.find("Deep"), nullptr);     // under an inactive parent
    EXPECT_EQ(engine_.find("Level/Hidden/Deep"), nullptr);
    EXPECT_EQ(engine_.find("Sub/Leaf"), nullptr);                           // paths start at a root
    EXPECT_EQ(level->transform().find("Hidden/Deep")->gameObject(), deep);  // transforms see all
    engine_.destroy(ground);
    EXPECT_EQ(engine_.find("Ground"), nullptr);  // already gone for finding
}

TEST_F(Finding, ByTypeAcrossTheScene) {
    // Marker 2 sits under the inactive Hidden and marker 4 is disabled, so the default search
    // drops both; passing true brings both back.
    EXPECT_EQ(ids(engine_.findObjectsOfType<Marker>()), (std::vector<int>{1, 3}));
    EXPECT_EQ(ids(engine_.findObjectsOfType<Marker>(true)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(engine_.findObjectOfType<Probe>(), sub->getComponent<SubProbe>());  // a subclass
    // With inactive objects included, the Probe on Deep comes before the SubProbe on Sub.
    EXPECT_EQ(engine_.findObjectOfType<Probe>(true), deep->getComponent<Probe>());
}

TEST_F(Finding, InChildrenAndParents) {
    EXPECT_EQ(level->getComponentInChildren<Marker>()->id, 1);
    EXPECT_EQ(ids(level->getComponentsInChildren<Marker>()), (std::vector<int>{1, 3}));
    EXPECT_EQ(ids(level->getComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3}));
    // Starting at the inactive object itself makes no difference: its children still count as
    // inactive unless true is passed.
    EXPECT_EQ(hidden->getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(hidden->getComponentInChildren<Marker>(true)->id, 2);
    EXPECT_EQ(leaf->getComponentInParent<Probe>(), sub->getComponent<SubProbe>());
    EXPECT_EQ(leaf->getComponentInParent<Marker>()->id, 3);  // itself first
    EXPECT_EQ(ground->getComponentInParent<Probe>(), nullptr);
    EXPECT_EQ(leaf->getComponent<Marker>()->getComponentInParent<SubProbe>(),
              sub->getComponent<SubProbe>());
}

TEST_F(Finding, ADestroyedComponentIsNoLongerFound) {
    // The pointer is kept because getComponent stops returning the marker right after destroy,
    // while a Ref made from it holds until frame() has run.
    Marker* m = ground->getComponent<Marker>();
    engine_.destroy(m);
    EXPECT_EQ(ground->getComponent<Marker>(), nullptr);
    engine::Ref<Marker> ref(m);
    EXPECT_TRUE(ref);  // until the end of the frame
    engine_.frame();
    EXPECT_FALSE(ref);
    // Empty although Ground still has its transform: the list does not count the transform.
    EXPECT_TRUE(ground->components().empty());
}

// Transforms -------------------------------------------------------------------------------

struct TransformCase {
    const char* what;
    engine::Vec3 parentPos;
    // Degrees, counter-clockwise: in "turned", 90 takes (1, 0, 0) to (0, 1, 0).
    float parentRot;
    engine::Vec3 parentScale;
    engine::Vec3 childLocal;
    // The local position is scaled, then turned, then moved. In "all", (1, 0, 1) doubles to (2, 0,
    // 2), turns by 180 to (-2, 0, 2) and moves by (1, 1, 0) to (-1, 1, 2).
    engine::Vec3 childWorld;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failing case would be printed as raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.what;
}

class TransformWorld : public ::testing::TestWithParam<TransformCase> {};

void expectNear(engine::Vec3 a, engine::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_P(TransformWorld, ComposesParentAndChild) {
    const TransformCase& c = GetParam();
    engine::Engine e;
    GameObject* p = e.createObject("P");
    GameObject* ch = e.createObject("C", &p->transform());
    p->transform().localPosition = c.parentPos;
    p->transform().localRotation = c.parentRot;
    p->transform().localScale = c.parentScale;
    ch->transform().localPosition = c.childLocal;
    expectNear(ch->transform().position(), c.childWorld);
    ch->transform().setPosition({7, -3, 2});
    expectNear(ch->transform().position(), {7, -3, 2});
    // Unparenting keeps the world pose.
    ch->transform().setParent(nullptr);
    // With no parent, local values are world values. The child had no turn or scale of its own, so
    // it now holds exactly those of the parent.
    expectNear(ch->transform().localPosition, {7, -3, 2});
    EXPECT_NEAR(ch->transform().localRotation, c.parentRot, 1e-4f);
    expectNear(ch->transform().localScale, c.parentScale);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransformWorld,
    ::testing::Values(TransformCase{"moved", {10, 5, 0}, 0, {1, 1, 1}, {1, 2, 3}, {11, 7, 3}},
                      TransformCase{"turned", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
                      TransformCase{"scaled", {0, 0, 0}, 0, {2, 3, 1}, {1, 1, 1}, {2, 3, 1}},
                      TransformCase{"all", {1, 1, 0}, 180, {2, 2, 2}, {1, 0, 1}, {-1, 1, 2}}));

// A refused setParent must leave both ends of the link as they were; an accepted one must also
// take the child out of the old parent's list.
TEST(TransformHierarchy, RefusesCyclesAndKeepsChildLists) {
    engine::Engine e;
    GameObject* a = e.createObject("A");
    GameObject* b = e.createObject("B", &a->transform());
    a->transform().setParent(&b->transform());  // b is a's child: refused
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(a->transform().childCount(), 1);
    GameObject* c = e.createObject("C");
    b->transform().setParent(&c->transform());
    EXPECT_EQ(a->transform().childCount(), 0);
    EXPECT_EQ(c->transform().getChild(0), &b->transform());
    EXPECT_TRUE(b->transform().isChildOf(&c->transform()));
    EXPECT_EQ(b->transform().root(), &c->transform());
}

}  // namespace
