#include "runners/StarThrower.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "runners/Ninjastjerne.h"

void StarThrower::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("starPrefab", starPrefab);
    v.field("launchSpeed", launchSpeed);
}

void StarThrower::start() {
    if (starPrefab.empty()) return;
    engine::GameObject* o = engine::instantiate(starPrefab.name, transform().position());
    if (!o) return;  // instantiate has logged why
    Ninjastjerne* star = o->getComponent<Ninjastjerne>();
    if (!star) {
        engine::log().error("StarThrower " + gameObject()->name + ": template \"" +
                            starPrefab.name + "\" has no Ninjastjerne");
        engine::destroy(o);
        return;
    }
    star->init(launchSpeed);
    thrown_ = star;
}
