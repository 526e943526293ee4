#pragma once
// The toolkit's logging front: each level goes to the engine log.
#include <exception>
#include <string>

namespace engine {
class Object;
}

namespace Orvik {

struct Log {
    static void Info(const std::string& message, const engine::Object* context = nullptr);
    static void Warn(const std::string& message, const engine::Object* context = nullptr);
    static void Error(const std::string& message, const engine::Object* context = nullptr);
    // The engine has no exception level; it is an error line with the exception's text.
    static void Exception(const std::exception& e, const engine::Object* context = nullptr);
};

}  // namespace Orvik
