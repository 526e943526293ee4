// The preference store reader. A store that reads is written and must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/storage/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int> values;
    std::string why;
    if (!engine::Prefs::parseText(text, values, why)) return 0;
    std::map<std::string, int> again;
    if (!engine::Prefs::parseText(engine::Prefs::toText(values), again, why) || again != values)
        std::abort();
    return 0;
}
