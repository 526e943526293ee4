/*
 * Finds the size and line breaks at which a text fits a box, and remembers the answers. fitText
 * looks in a cache keyed by a hash of its inputs and on a miss hands over to fit, which first
 * tries shrinking alone and then wrapping. Widths come from one shared measuring function, so
 * replacing it empties the cache.
 */
#include "platform/interface/TextFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Reset.h"

namespace engine {

namespace {

struct Entry {
    std::string source;
    float fontSize = 0.0f;
    bool bold = false;
    Vec2 box{};
    FittedText fitted;
};

TextMeasure& measureFn() {
    static TextMeasure m;
    return m;
}
std::unordered_map<std::uint64_t, Entry>& cache() {
    static std::unordered_map<std::uint64_t, Entry> c;
    return c;
}
ResetHook fitReset([] { cache().clear(); });

// Wider than the box by less than this is drawn as it is: the backend's hinting at the drawn
// size differs from the measure by about this much.
constexpr float kSlack = 1.02f;

float lineWidth(std::string_view line, float fontSize, bool bold) {
    if (line.empty()) return 0.0f;
    // Measuring is done at whole pixel sizes and scaled to the real one: size 22.4 is measured at
    // 22, and a result of 110 becomes 112. The lower bound of 1 keeps the divisor from being zero.
    const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
    return measureFn()(line, px, bold) * (fontSize / static_cast<float>(px));
}

// Returns at least one piece, empty for empty text. The views point into text, which must outlive
// them.
std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t to = text.find(at, from);
        out.push_back(text.substr(from, to == std::string_view::npos ? to : to - from));
        if (to == std::string_view::npos) return out;
        from = to + 1;
    }
}

// Greedy wrap at spaces; a single word wider than the width stays on its own line.
std::string wrap(std::string_view text, float fontSize, bool bold, float width, int& lines) {
    std::string out;
    lines = 0;
    for (std::string_view para : split(text, '\n')) {
        std::string line;
        for (std::string_view word : split(para, ' ')) {
            // Skipping empty words turns a run of spaces into one.
            if (word.empty()) continue;
            std::string tried = line.empty() ? std::string(word) : line + ' ' + std::string(word);
            if (!line.empty() && lineWidth(tried, fontSize, bold) > width) {
                out += line + '\n';
                ++lines;
                line = std::string(word);
            } else {
                line = std::move(tried);
            }
        }
        out += line + '\n';
        ++lines;
    }
    out.pop_back();
    return out;
}

FittedText fit(std::string_view text, float fontSize, bool bold, Vec2 box) {
    const float width = box.x * kSlack;
    // A box lower than one line counts as one line high: size 32 in a height of 20 gives 32.64, so
    // a single line is not shrunk for its height.
    const float height = std::max(box.y, fontSize) * kSlack;
    const int given = static_cast<int>(split(text, '\n').size());
    const float floor = fontSize * kTextFloor;
    const float step = fontSize * 0.05f;
    // Sizes go down in steps of 5% of the full size: 32, 30.4 and so on to 22.4. The 0.01 keeps
    // rounding in the repeated subtraction from skipping the floor size.
    for (float s = fontSize; s >= floor - 0.01f; s -= step)
        if (textWidth(text, s, bold) <= width && given * s <= height)
            return {std::string(text), s, true};
    // Wrapping starts again from the full size, so wrapped text can end up larger than the floor.
    for (float s = fontSize; s >= floor - 0.01f; s -= step) {
        int lines = 0;
        std::string wrapped = wrap(text, s, bold, width, lines);
        if (textWidth(wrapped, s, bold) <= width && lines * s <= height)
            return {std::move(wrapped), s, true};
    }
    int lines = 0;
    return {wrap(text, floor, bold, width, lines), floor, false};
}

}  // namespace

void setTextMeasure(TextMeasure measure) {
    measureFn() = std::move(measure);
    cache().clear();
}

bool hasTextMeasure() {
    return static_cast<bool>(measureFn());
}

float textWidth(std::string_view text, float fontSize, bool bold) {
    if (!measureFn()) return 0.0f;
    float widest = 0.0f;
    for (std::string_view line : split(text, '\n'))
        widest = std::max(widest, lineWidth(line, fontSize, bold));
    return widest;
}

const FittedText& fitText(std::string_view text, float fontSize, bool bold, Vec2 box) {
    std::uint64_t key = std::hash<std::string_view>{}(text);
    for (float f : {fontSize, box.x, box.y}) key = key * 1000003u ^ std::hash<float>{}(f);
    key = key * 31u + (bold ? 1u : 0u);
    auto& c = cache();
    auto it = c.find(key);
    // Different inputs can share a hash, so the stored ones are compared; on a mismatch the text
    // is fitted anew and takes the slot.
    if (it != c.end() && it->second.source == text && it->second.fontSize == fontSize &&
        it->second.bold == bold && it->second.box.x == box.x && it->second.box.y == box.y)
        return it->second.fitted;
    if (c.size() > 512) c.clear();  // texts that change every frame (counters) must not pile up
    Entry e{std::string(text), fontSize, bold, box, {}};
    e.fitted = measureFn() ? fit(text, fontSize, bold, box) : FittedText{e.source, fontSize, true};
    // The reference points into the cache and holds until the slot is replaced or the cache
    // emptied, so use or copy it before the next call.
    return (c[key] = std::move(e)).fitted;
}

}  // namespace engine
