// The scene formatter: it accepts exactly the texts the JSON reader accepts, never changes what
// they mean, and its output is already in form.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/scene/JsonFields.h"
#include "platform/scene/SceneFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json before;
    std::string parseError;
    const bool parses = engine::parseJson(text, before, parseError);
    std::string out, again, error;
    if (engine::formatSceneJson(text, out, error) != parses) {
        std::fprintf(stderr, "the formatter and the reader disagree on: %s\n", text.c_str());
        std::abort();
    }
    if (!parses) return 0;
    nlohmann::json after;
    if (!engine::parseJson(out, after, error) || after != before) {
        std::fprintf(stderr, "formatting changed the value:\n%s\n", out.c_str());
        std::abort();
    }
    if (!engine::formatSceneJson(out, again, error) || again != out) {
        std::fprintf(stderr, "formatting twice changed the text:\n%s\n", out.c_str());
        std::abort();
    }
    return 0;
}
