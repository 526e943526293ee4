#pragma once
// Scenes and templates as JSON files under the data folder.
//
// A scene file (data/scenes/NAME.json):
//   { "objects": [ OBJECT, ... ] }
// An object (every key may be left out; the name defaults to "GameObject"):
//   { "name": "Ground", "active": true, "tag": "", "keep": false,
//     "position": [x, y, z], "rotation": degrees, "scale": [x, y, z],
//     "components": [ { "type": "PlatformComponent", "enabled": true, "kinds": ["wood"] }, ... ],
//     "children": [ OBJECT, ... ] }
// Positions, rotation (about z, counter-clockwise) and scale are local to the parent; a position
// [x, y] has z 0, a scale [x, y] has z 1. Component keys other than "type" and "enabled" are the
// fields the component describes (see JsonFields.h for the value forms). "keep": true on a root
// of a scene keeps it across scene loads; on a template's root it keeps the instances that are
// roots.
//
// An instance of a template (data/templates/NAME.json holds one OBJECT, itself possibly an
// instance of another template):
//   { "template": "Runner", "name": "Ninja1", "position": [..],
//     "override": { "NinjaKembo": { "jumpY": 30 }, "Body/Sword:SpriteRenderer": { .. } },
//     "add": [ COMPONENT, ... ], "children": [ OBJECT, ... ] }
// name, active, tag, keep, position, rotation and scale replace those of the template's root
// (the name defaults to the template's root name, else the template's name). An override key
// addresses the first component of that type on the instance's root, or on the object at a
// path below it ("path:Type"); its value sets fields (and "enabled") over the template's. "add"
// appends components to the root, "children" appends children. Inner overrides apply first, so
// the outermost file has the last word.
//
// References: an object is named by its path of names from a root of the file it is written in
// ("Level/Ground"); a component by the object's path, ':' and its type name
// ("Level/Ground:PlatformComponent"), or by the object's path alone, which takes the object's
// first component of the field's type. Inside a template, paths start at the template's root,
// which is "." itself ("Body/Sword", "./Body", ".:Runner"). null or "" is no reference. Paths are
// resolved once the whole file is built, so they may point forwards. A scene cannot refer to
// objects of other scenes.
//
// Faults are refused with "FILE: JSON-PATH: what is wrong", e.g.
//   data/scenes/Bad.json: /objects/2/components/0/type: unknown component type "Nope"
// and nothing is built.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine {

class Scene;

// The largest scene of the game builds some 400 objects; templates that place each other
// ten at a time reach millions in a few levels of nesting, so a build stops well before.
constexpr std::size_t kMaxBuiltObjects = 100'000;

struct BuiltObjects {
    std::vector<std::unique_ptr<GameObject>> objects;  // parents before children
    std::vector<GameObject*> roots;
    std::vector<GameObject*> kept;  // roots marked "keep"
};

// Scenes kept in another format (level maps): buildScene looks for DATA/FOLDER/NAME.EXTENSION
// before DATA/scenes/NAME.json and has the importer turn that file into a scene of this format.
// Faults the importer finds name its file; those the loader finds then name it too.
using SceneImporter = std::function<bool(const std::string& file, const std::string& dataDir,
                                         nlohmann::json& scene, std::string& error)>;
void registerSceneImporter(const std::string& folder, const std::string& extension,
                           SceneImporter importer);

// For this run, scene NAME is read from FILE wherever it is loaded, reloads included: a scene
// file, or a file an importer reads (by its extension). An empty FILE forgets NAME; all are
// forgotten when a new engine starts.
void setSceneFile(const std::string& name, const std::string& file);
// The file buildScene reads for scene NAME: that one, an importer's (DATA/FOLDER/NAME.EXTENSION)
// when it exists, else DATA/scenes/NAME.json.
std::string sceneFile(const std::string& dataDir, const std::string& name);

// Builds a scene's objects without registering them. False with a message naming the file and
// the JSON path of the first fault; nothing is built then.
bool buildScene(const std::string& dataDir, const std::string& sceneName, BuiltObjects& out,
                std::string& error);
// The same from JSON already in memory; fileLabel names it in messages.
bool buildSceneJson(const nlohmann::json& scene, const std::string& fileLabel,
                    const std::string& dataDir, BuiltObjects& out, std::string& error);
// Builds one instance of a template, unregistered (its root is out.roots[0]).
bool buildTemplate(const std::string& dataDir, const std::string& templateName, BuiltObjects& out,
                   std::string& error);

// Instantiates a template into the running engine, at a world position and rotation, under an
// optional parent. Logs an error and returns nullptr when the template is missing or broken.
GameObject* instantiate(const std::string& templateName, Vec3 position = {}, float rotation = 0.0f,
                        Transform* parent = nullptr);
// A copy of a live object with its children and field values (references inside the copy are
// redirected to the copy), like a template made on the spot. Logs an error and returns nullptr
// when a component's type is not registered (it could not be created by name).
GameObject* instantiate(const GameObject& original, Vec3 position, float rotation = 0.0f,
                        Transform* parent = nullptr);

// An object and its children in the file format above, references as paths from their roots.
nlohmann::json saveObject(const GameObject& root);
// { "objects": [ ... ] } for the given roots.
nlohmann::json saveScene(const std::vector<GameObject*>& roots);

}  // namespace engine
