/*
 * Fills a text label from a key at start; a label already filled keeps its text when the language
 * changes later.
 */
#include "progression/LocalizeIt.h"

#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "progression/LocalizationManager.h"

void LocalizeIt::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("key", key);
    v.field("text", text);
}

void LocalizeIt::start() {
    // Replaces any reference the described field held, even with null.
    text = getComponent<engine::TextLabel>();
    if (!text) {
        engine::log().warning("LocalizeIt on " + gameObject()->name + ": no text label for \"" +
                              key + "\"");
        return;
    }
    text->text = LocalizationManager::GetString(key);
}
