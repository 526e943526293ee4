/*
 * Walks both world lists, gives each sword its position as level number and calls initSword again,
 * as the looks depend on that number.
 */
#include "ui/menu/LevelSwordsNewUI.h"

#include "platform/scene/Fields.h"
#include "ui/menu/LevelSwordNewUI.h"

void LevelSwordsNewUI::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("world1", world1);
    v.field("world2", world2);
}

void LevelSwordsNewUI::start() {
    for (auto* list : {&world1, &world2}) {
        int n = 1;
        for (const auto& sword : *list) {
            if (sword) {
                sword->levelNo = n;
                sword->initSword();
            }
            // Empty entries count too: with the second missing, the third is still level 3.
            ++n;
        }
    }
}
