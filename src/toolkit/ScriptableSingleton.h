#pragma once
// Data assets: plain objects that the build ships and the game reads. The loaded ones live in
// one process-wide list; a type asked for that none of them is gets a new, empty one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvik {

class ScriptableObject {
  public:
    virtual ~ScriptableObject() = default;
};

struct Assets {
    static std::vector<std::unique_ptr<ScriptableObject>>& loaded();
    // Bumped whenever the list is emptied, so that cached instances are dropped.
    static std::uint64_t generation();
    static void load(std::unique_ptr<ScriptableObject> asset);
    static void unloadAll();
    // Back to what the build ships (reset between runs).
    static void resetToBuilt();
};

template <class T>
class ScriptableSingleton : public ScriptableObject {
  public:
    static T* Instance() {
        if (generation_ != Assets::generation()) {
            instance_ = nullptr;
            generation_ = Assets::generation();
        }
        if (!instance_) {
            for (const auto& a : Assets::loaded())
                if (auto* t = dynamic_cast<T*>(a.get())) {
                    instance_ = t;
                    break;
                }
        }
        if (!instance_) {
            auto created = std::make_unique<T>();
            instance_ = created.get();
            Assets::load(std::move(created));
        }
        return instance_;
    }
    static bool HasInstance() { return Instance() != nullptr; }

  private:
    static inline T* instance_ = nullptr;
    static inline std::uint64_t generation_ = 0;
};

// The build number, set when the program is built.
class BuildVersion : public ScriptableSingleton<BuildVersion> {
  public:
    int Number() const { return number; }
    void setNumber(int n) { number = n; }

  private:
    int number = 0;
};

// "1.0" for a build of version 1.0; the build's number and the two joined ("1.0.123").
const char* applicationVersion();
int builtNumber();
std::string versionString();

}  // namespace Orvik
