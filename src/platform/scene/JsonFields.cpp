/*
 * Moves component fields between C++ and JSON, and parses JSON text with faults that name the
 * place they occur. JsonFieldReader is walked through a component's describe(): each visit takes
 * the member of that name, checks it and assigns it, and the first fault is kept and stops further
 * reading. References and operation calls are only checked for shape here; they are queued in
 * refs_ and checks_, to be resolved once the objects can be found. JsonFieldWriter walks the same
 * description in the other direction and collects the values in out_.
 */
#include "platform/scene/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "platform/animation/KeyedCurve.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Operations.h"

namespace engine {

using nlohmann::json;

// Escapes a key for use in a JSON Pointer, where '/' separates segments and '~' starts an escape.
// The key "a/b~c" becomes "a~1b~0c". Working character by character in one pass keeps the '~' of a
// new "~1" from being escaped again.
std::string jsonPointerSegment(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    for (char ch : key) {
        if (ch == '~') {
            out += "~0";
        } else if (ch == '/') {
            out += "~1";
        } else {
            out += ch;
        }
    }
    return out;
}

// The writer's floats, vectors, float colours and float arguments share this conversion. A plain
// widening of 0.1f would give 0.10000000149011612 in the output.
json jsonNumber(float v) {
    return toDecimalDouble(v);
}

namespace {

// Builds the document like nlohmann's own parser, but keeps the path of the value being read so
// that a fault can say where it is, and refuses nesting beyond kMaxJsonDepth.
class PathTrackingParser final : public json::json_sax_t {
  public:
    // Values are written straight into root as they are read, so it must outlive the parser and
    // holds a partial document after a fault.
    explicit PathTrackingParser(json& root) : root_(root) {}

    const std::string& error() const { return error_; }

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t& v) override { return put(json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return open(json::object(), false); }
    bool start_array(std::size_t) override { return open(json::array(), true); }
    // The parser reports a key before its value, so the name is kept until slot() needs it.
    // haveKey tells fail() that a member is being read.
    bool key(string_t& k) override {
        frames_.back().key = k;
        frames_.back().haveKey = true;
        return true;
    }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        // 406 is the library's id for a number that overflows a double, such as 1e999. The token
        // is quoted, since the text itself is well-formed JSON.
        if (e.id == 406) return fail("number out of range: " + token);
        std::string what = e.what();
        // Cuts the library's "[json.exception.…] " prefix, leaving the readable part of the
        // message.
        if (auto p = what.find("] "); what.starts_with("[json.exception") && p != std::string::npos)
            what = what.substr(p + 2);
        return fail("not JSON: " + what);
    }

  private:
    struct Frame {
        // Points into the document being built. An array may move its elements when it grows, but
        // it gets no new element while a child container is open, so the pointers of the open
        // frames stay valid.
        json* value;
        bool isArray;
        std::size_t index = 0;  // arrays: the element being read
        std::string key;        // objects: the member being read
        bool haveKey = false;
    };

    // Finds where the next value goes: the root when no container is open, a fresh null at the end
    // of an array, or the member named by the last key. For arrays each call appends, so it must
    // be called once per value.
    json* slot() {
        if (frames_.empty()) return &root_;
        Frame& f = frames_.back();
        if (f.isArray) {
            f.value->push_back(nullptr);
            return &f.value->back();
        }
        return &(*f.value)[f.key];  // a repeated key keeps the last value, as nlohmann does
    }

    // Runs after a complete value, scalar or container. An array's index then names the next
    // element, and an object has no current member until its next key, so a fault between members
    // is reported at the object itself.
    void afterValue() {
        if (frames_.empty()) return;
        Frame& f = frames_.back();
        if (f.isArray)
            ++f.index;
        else
            f.haveKey = false;
    }

    template <class V>
    bool put(V&& v) {
        *slot() = json(std::forward<V>(v));
        afterValue();
        return true;
    }

    bool open(json empty, bool isArray) {
        // Tested before slot(), so a refused container leaves no placeholder behind. The root
        // container counts as a level: with a limit of 2, [[1]] passes and the third bracket of
        // [[[1]]] is refused.
        if (frames_.size() >= static_cast<std::size_t>(kMaxJsonDepth))
            return fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        json* v = slot();
        *v = std::move(empty);
        frames_.push_back(Frame{v, isArray, 0, {}, false});
        return true;
    }

    bool close() {
        // Popped first, because the finished container is a value of its parent and it is the
        // parent's index or key that must move on.
        frames_.pop_back();
        afterValue();
        return true;
    }

    // Joins the open frames into a path. In {"a": [1, ?]} the object gives its key and the array
    // has index 1 after one element, so the fault is reported at "/a/1"; with no segments the path
    // is "/". Returning false makes the library stop parsing.
    bool fail(const std::string& message) {
        std::string path;
        for (const Frame& f : frames_) {
            if (!f.isArray && !f.haveKey) continue;
            path += '/';
            path += f.isArray ? std::to_string(f.index) : jsonPointerSegment(f.key);
        }
        error_ = (path.empty() ? "/" : path) + ": " + message;
        return false;
    }

    json& root_;
    std::vector<Frame> frames_;
    std::string error_;
};

}  // namespace

bool parseJson(const std::string& text, json& out, std::string& error) {
    // Parsed into a local document, so out keeps its old value when the text is faulty.
    json doc;
    PathTrackingParser parser(doc);
    if (!json::sax_parse(text, &parser) || !parser.error().empty()) {
        error = parser.error().empty() ? "/: not JSON" : parser.error();
        return false;
    }
    out = std::move(doc);
    return true;
}

// Names carry their article because callers append them to "found ". The three number types read
// alike to someone editing the file, so they share one name.
const char* jsonKind(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "a value of another kind";
    }
}

namespace {

// Refuses a number outside the float range before the cast, which would be undefined for it: 1e39
// is a valid double but not a float. A number too small for a float, such as 1e-50, is accepted
// and becomes 0. out is written only on success.
bool readFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

bool readInt(const json& j, int& out) {
    // Unsigned comes first because is_number_integer() is also true for unsigned values. Read as
    // int64, 18446744073709551615 would turn into -1 and pass the range test.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(i);
        return true;
    }
    if (j.is_number_float()) {  // 3.0 from a tool that writes every number as a float
        const double d = j.get<double>();
        // A fraction is refused, not rounded: 3.5 fails the floor test, while 3000000000.0 passes
        // it and fails the range. Both tests come before the cast, which is undefined outside the
        // int range.
        if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

// Writes only as many elements as the array holds, so the caller's defaults remain in the rest.
// out needs room for maxCount and may be partly written on failure, which is why callers pass a
// local buffer.
bool readFloats(const json& j, std::size_t minCount, std::size_t maxCount, float* out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!readFloat(j[i], out[i])) return false;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa" into four bytes (alpha 255 when left out).
bool readHex(const json& j, std::uint8_t out[4]) {
    if (!j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Set before the loop, which overwrites it only when the string has an alpha pair.
    out[3] = 255;
    // i steps over the pairs at 1, 3, 5 and perhaps 7 while k counts bytes; the two permitted
    // lengths keep i + 1 inside the string. "#ff8000" gives 255, 128, 0 and the alpha of 255.
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        const int hi = hexDigit(s[i]);
        const int lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[k] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return true;
}

// The bound is inclusive and applies to either sign. It is a separate test from the float range,
// so a vector may be refused although each number would be fine as a plain float field.
bool withinCoordinates(const float* f, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (std::fabs(f[i]) > kMaxCoordinate) return false;
    return true;
}

bool readVec2(const json& j, Vec2& v) {
    float f[2];
    if (!readFloats(j, 2, 2, f) || !withinCoordinates(f, 2)) return false;
    v = {f[0], f[1]};
    return true;
}

bool readVec3(const json& j, Vec3& v) {
    // z starts at 0, so a two-number array sets z to 0 and does not keep the field's earlier z.
    float f[3] = {0.0f, 0.0f, 0.0f};
    if (!readFloats(j, 2, 3, f) || !withinCoordinates(f, 3)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}

bool readRgba(const json& j, Rgba& v) {
    std::uint8_t b[4];
    // The hex form is tried first; anything it refuses goes on to the array form, which does not
    // use b. "#ff8000" becomes about (1, 0.502, 0, 1).
    if (readHex(j, b)) {
        v = {b[0] / 255.0f, b[1] / 255.0f, b[2] / 255.0f, b[3] / 255.0f};
        return true;
    }
    // Three numbers leave alpha at 1. Array channels have no bound besides the float range, so
    // values above 1 are kept as given.
    float f[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (!readFloats(j, 3, 4, f)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

bool readColor32(const json& j, Color32& v) {
    std::uint8_t b[4];
    if (readHex(j, b)) {
        v = {b[0], b[1], b[2], b[3]};
        return true;
    }
    // The count is checked before the loop because c has just four slots. Channels go through
    // readInt, so 128.0 is accepted and 0.5 is refused; three channels leave alpha at 255.
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    int c[4] = {255, 255, 255, 255};
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!readInt(j[i], c[i]) || c[i] < 0 || c[i] > 255) return false;
    v = {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
         static_cast<std::uint8_t>(c[2]), static_cast<std::uint8_t>(c[3])};
    return true;
}

// What is wrong with a value given for an integer or a float field.
std::string intProblem(const json& j) {
    // Called after readInt() has refused the value, so a whole number can only have been too large
    // or too small: 3000000000 is out of range, while 2.5 is not an integer.
    if (!j.is_number()) return std::string("expected an integer, found ") + jsonKind(j);
    const double d = j.get<double>();
    if (d == std::floor(d)) return "out of range for an integer: " + j.dump();
    return "expected an integer, found " + j.dump();
}

std::string floatProblem(const json& j) {
    if (!j.is_number()) return std::string("expected a number, found ") + jsonKind(j);
    // readFloat() refuses a number only for its range, so no other cause is left here.
    return "out of range for a 32-bit float: " + j.dump();
}

constexpr const char* kExpectVec2 = "expected [x, y]";
constexpr const char* kExpectVec3 = "expected [x, y] or [x, y, z]";

// A vector of numbers that fit a float is refused only for its size.
std::string vecProblem(const json& j, const char* expected) {
    float f[3];
    if (!readFloats(j, 2, 3, f)) return expected;
    std::ostringstream limit;
    limit << kMaxCoordinate;
    return "beyond the largest coordinate a scene may hold (" + limit.str() + "): " + j.dump();
}
constexpr const char* kExpectRgba = "expected [r, g, b], [r, g, b, a] or \"#rrggbbaa\"";
constexpr const char* kExpectColor32 =
    "expected [r, g, b], [r, g, b, a] with integers 0..255 or \"#rrggbbaa\"";

}  // namespace

// Reader ----------------------------------------------------------------------------------------

JsonFieldReader::JsonFieldReader(const json& object, std::string jsonPath,
                                 TemplateCheck templateCheck, bool refsAsIndices)
    : object_(object),
      path_(std::move(jsonPath)),
      templateCheck_(std::move(templateCheck)),
      refsAsIndices_(refsAsIndices) {}

// Lists the members that no visit asked for and the caller did not reserve. It is meaningful after
// a describe() without a fault, because take() stops recording names once one has occurred.
std::vector<std::string> JsonFieldReader::unusedKeys(
    const std::vector<std::string>& reserved) const {
    std::vector<std::string> out;
    if (!object_.is_object()) return out;
    for (const auto& [key, _] : object_.items()) {
        if (std::find(used_.begin(), used_.end(), key) != used_.end()) continue;
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        out.push_back(key);
    }
    return out;
}

std::string JsonFieldReader::pathOf(const char* name) const {
    return path_ + "/" + jsonPointerSegment(name);
}

// Keeps the first message and drops later ones. It returns false so that a reader can end with
// "return fail(...)" or chain it as "read(...) || fail(...)".
bool JsonFieldReader::fail(const std::string& path, const std::string& message) {
    if (error_.empty()) error_ = path + ": " + message;
    return false;
}

// Null means the field is left as it is, so a member missing from the object keeps the component's
// current value. A member that is present with the value null is not missing: plain value visits
// refuse it, and reference visits accept it.
const json* JsonFieldReader::take(const char* name) {
    if (failed() || !object_.is_object()) return nullptr;
    // Recorded even when the member is missing, since the name is still one the component knows.
    used_.emplace_back(name);
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

// Reads all elements into a temporary list and replaces the field only when each one passed; lists
// are never merged, and [] empties the field. readOne has to report its own fault through fail(),
// because a false result merely ends the loop here. It gets the element's path, such as
// ".../speeds/2" for the third.
template <class T, class ReadOne>
void JsonFieldReader::readList(const char* name, std::vector<T>& out, ReadOne readOne) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_array()) {
        fail(pathOf(name), std::string("expected an array, found ") + jsonKind(*j));
        return;
    }
    std::vector<T> values(j->size());
    for (std::size_t i = 0; i < j->size(); ++i)
        if (!readOne((*j)[i], values[i], pathOf(name) + "/" + std::to_string(i))) return;
    out = std::move(values);
}

void JsonFieldReader::visit(const char* name, bool& v) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_boolean()) {
        fail(pathOf(name), std::string("expected true or false, found ") + jsonKind(*j));
        return;
    }
    v = j->get<bool>();
}

void JsonFieldReader::visit(const char* name, int& v) {
    const json* j = take(name);
    // readInt() leaves v alone when it refuses the value, so a fault does not disturb the field.
    if (j && !readInt(*j, v)) fail(pathOf(name), intProblem(*j));
}

void JsonFieldReader::visit(const char* name, float& v) {
    const json* j = take(name);
    if (j && !readFloat(*j, v)) fail(pathOf(name), floatProblem(*j));
}

void JsonFieldReader::visit(const char* name, std::string& v) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_string()) {
        fail(pathOf(name), std::string("expected a string, found ") + jsonKind(*j));
        return;
    }
    v = j->get<std::string>();
}

void JsonFieldReader::visit(const char* name, Vec2& v) {
    const json* j = take(name);
    if (j && !readVec2(*j, v)) fail(pathOf(name), vecProblem(*j, kExpectVec2));
}

void JsonFieldReader::visit(const char* name, Vec3& v) {
    const json* j = take(name);
    if (j && !readVec3(*j, v)) fail(pathOf(name), vecProblem(*j, kExpectVec3));
}

void JsonFieldReader::visit(const char* name, Rgba& v) {
    const json* j = take(name);
    if (j && !readRgba(*j, v)) fail(pathOf(name), kExpectRgba);
}

void JsonFieldReader::visit(const char* name, Color32& v) {
    const json* j = take(name);
    if (j && !readColor32(*j, v)) fail(pathOf(name), kExpectColor32);
}

void JsonFieldReader::visit(const char* name, TemplateRef& v) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_string()) {
        fail(pathOf(name), std::string("expected a template name, found ") + jsonKind(*j));
        return;
    }
    std::string why;
    const auto& s = j->get_ref<const std::string&>();
    // An empty name stands for no template and is not checked. Without a templateCheck_ any string
    // is taken.
    if (!s.empty() && templateCheck_ && !templateCheck_(s, why)) {
        fail(pathOf(name), why);
        return;
    }
    v.name = s;
}

void JsonFieldReader::visit(const char* name, std::vector<int>& v) {
    // fail() returns false, so the lambda's result is true only when the element was read.
    readList(name, v, [this](const json& j, int& out, const std::string& path) {
        return readInt(j, out) || fail(path, intProblem(j));
    });
}

void JsonFieldReader::visit(const char* name, std::vector<float>& v) {
    readList(name, v, [this](const json& j, float& out, const std::string& path) {
        return readFloat(j, out) || fail(path, floatProblem(j));
    });
}

void JsonFieldReader::visit(const char* name, std::vector<std::string>& v) {
    readList(name, v, [this](const json& j, std::string& out, const std::string& path) {
        if (!j.is_string())
            return fail(path, std::string("expected a string, found ") + jsonKind(j));
        out = j.get<std::string>();
        return true;
    });
}

void JsonFieldReader::visit(const char* name, std::vector<Vec2>& v) {
    readList(name, v, [this](const json& j, Vec2& out, const std::string& path) {
        return readVec2(j, out) || fail(path, vecProblem(j, kExpectVec2));
    });
}

void JsonFieldReader::visit(const char* name, std::vector<Vec3>& v) {
    readList(name, v, [this](const json& j, Vec3& out, const std::string& path) {
        return readVec3(j, out) || fail(path, vecProblem(j, kExpectVec3));
    });
}

void JsonFieldReader::visit(const char* name, std::vector<Rgba>& v) {
    readList(name, v, [this](const json& j, Rgba& out, const std::string& path) {
        return readRgba(j, out) || fail(path, kExpectRgba);
    });
}

void JsonFieldReader::visit(const char* name, std::vector<TemplateRef>& v) {
    readList(name, v, [this](const json& j, TemplateRef& out, const std::string& path) {
        if (!j.is_string())
            return fail(path, std::string("expected a template name, found ") + jsonKind(j));
        std::string why;
        const auto& s = j.get_ref<const std::string&>();
        if (!s.empty() && templateCheck_ && !templateCheck_(s, why)) return fail(path, why);
        out.name = s;
        return true;
    });
}

// Null is accepted in both modes and clears the reference. In index mode a negative number is
// refused, since the parser stores it as signed.
bool JsonFieldReader::refValueOk(const json& j) const {
    return j.is_null() || (refsAsIndices_ ? j.is_number_unsigned() : j.is_string());
}

void JsonFieldReader::visitRef(const char* name, const RefSlot& slot) {
    const json* j = take(name);
    // take() has already marked the name as used, so a slot that cannot be set does not make its
    // key look unknown.
    if (!j || !slot.set) return;
    if (!refValueOk(*j)) {
        fail(pathOf(name), std::string("expected a path to ") +
                               (slot.isComponent ? "a component" : "an object") +
                               " or null, found " + jsonKind(*j));
        return;
    }
    // Nothing is looked up here. The slot's functions point at the field inside the component,
    // which therefore has to stay in place until the queue has been worked through.
    PendingRef r;
    r.slot = slot;
    r.value = *j;
    r.jsonPath = pathOf(name);
    refs_.push_back(std::move(r));
}

void JsonFieldReader::visitRefList(const char* name, const RefListSlot& slot) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_array()) {
        fail(pathOf(name), std::string("expected an array of paths, found ") + jsonKind(*j));
        return;
    }
    // All elements are checked before anything is queued. The list then becomes a single entry,
    // and the field is not resized until that entry is resolved.
    for (std::size_t i = 0; i < j->size(); ++i) {
        if (!refValueOk((*j)[i])) {
            fail(pathOf(name) + "/" + std::to_string(i),
                 std::string("expected a path or null, found ") + jsonKind((*j)[i]));
            return;
        }
    }
    PendingRef r;
    r.isList = true;
    r.list = slot;
    r.value = *j;
    r.jsonPath = pathOf(name);
    refs_.push_back(std::move(r));
}

void JsonFieldReader::visit(const char* name, std::vector<OperationCall>& calls) {
    const json* j = take(name);
    if (!j) return;
    const std::string at = pathOf(name);
    if (!j->is_array()) {
        fail(at, std::string("expected an array of calls, found ") + jsonKind(*j));
        return;
    }
    // The three lists run in parallel by index. The field is replaced only after each call has
    // been read, so a fault in a later call leaves the old calls whole.
    std::vector<OperationCall> read(j->size());
    std::vector<std::string> targets(j->size());
    std::vector<std::string> types(j->size());
    for (std::size_t i = 0; i < j->size(); ++i)
        if (!readCall((*j)[i], at + "/" + std::to_string(i), read[i], targets[i], types[i])) return;
    calls = std::move(read);
    for (std::size_t i = 0; i < calls.size(); ++i)
        queueCallBinding(calls, i, targets[i], types[i], at + "/" + std::to_string(i));
}

// Reads one call and leaves its target as "PATH:Type" whichever way it was written. The target is
// still text when this returns; call.target is filled in later through the queued reference.
bool JsonFieldReader::readCall(const json& c, const std::string& here, OperationCall& call,
                               std::string& target, std::string& type) {
    if (!c.is_object())
        return fail(here, std::string("expected a call {\"target\", \"component\", \"operation\"}, "
                                      "found ") +
                              jsonKind(c));
    // Keys inside a call are checked on the spot, because unusedKeys() looks only at the members
    // of the outer object.
    for (const auto& [key, _] : c.items())
        if (key != "target" && key != "component" && key != "operation" && key != "argument")
            return fail(here + "/" + jsonPointerSegment(key), "unknown key of a call");
    // An optional member that is missing succeeds and leaves out empty, and an empty string is
    // refused. An empty type below therefore always means that "component" was left out.
    auto str = [&](const char* key, std::string& out, bool required) {
        auto it = c.find(key);
        if (it == c.end()) return !required || fail(here, std::string("missing \"") + key + "\"");
        if (!it->is_string() || it->get_ref<const std::string&>().empty())
            return fail(here + "/" + key,
                        "expected a non-empty string, found " + std::string(jsonKind(*it)));
        out = it->get<std::string>();
        return true;
    };
    if (!str("target", target, true) || !str("component", type, false) ||
        !str("operation", call.operation, true))
        return false;
    if (type.empty()) {
        // The last colon is taken, so earlier ones stay part of the path. "Menu/Start:Button"
        // gives the type "Button"; "Menu/Start" with the component "Button" is joined into the
        // same text.
        const auto colon = target.rfind(':');
        if (colon == std::string::npos)
            return fail(here, "missing \"component\" (or a target \"PATH:Type\")");
        type = target.substr(colon + 1);
    } else {
        target += ":" + type;
    }
    // This asks for the name alone, which catches a misspelling early. Whether the operation suits
    // the target is left to bindOperation(), once the target is known.
    if (!operationRegistry().hasName(call.operation))
        return fail(here + "/operation", "unknown operation \"" + call.operation + "\" of " + type);
    auto it = c.find("argument");
    // Without an argument, call.argument keeps its default kind, None.
    return it == c.end() || readArgument(*it, here + "/argument", call.argument);
}

// The JSON type decides the kind, so 3 is an Int and 3.0 a Float, unlike an int field, where both
// are accepted. Null, arrays and objects are refused.
bool JsonFieldReader::readArgument(const json& j, const std::string& path, OperationArgument& a) {
    if (j.is_boolean()) {
        a.kind = OperationArgument::Kind::Bool;
        a.flag = j.get<bool>();
    } else if (j.is_number_integer() || j.is_number_unsigned()) {
        if (!readInt(j, a.integer)) return fail(path, intProblem(j));
        a.kind = OperationArgument::Kind::Int;
    } else if (j.is_number_float()) {
        if (!readFloat(j, a.number)) return fail(path, floatProblem(j));
        a.kind = OperationArgument::Kind::Float;
    } else if (j.is_string()) {
        a.kind = OperationArgument::Kind::String;
        a.text = j.get<std::string>();
    } else {
        return fail(path, std::string("expected a bool, number or string, found ") + jsonKind(j));
    }
    return true;
}

void JsonFieldReader::queueCallBinding(std::vector<OperationCall>& calls, std::size_t i,
                                       const std::string& target, const std::string& type,
                                       const std::string& here) {
    // By vector and index: an override read later may replace the list.
    PendingRef r;
    r.slot.isComponent = true;
    r.slot.typeName = "component";
    r.slot.accepts = [](Object* o) { return dynamic_cast<Component*>(o) != nullptr; };
    // Captures the vector by reference, so the vector object itself must not move before the queue
    // is worked through. The bounds test covers a list that has since become shorter.
    r.slot.set = [&calls, i](Object* o) {
        if (i < calls.size()) calls[i].target = Ref<Component>(dynamic_cast<Component*>(o));
    };
    r.slot.get = [&calls, i]() -> Object* {
        return i < calls.size() ? calls[i].target.get() : nullptr;
    };
    r.value = target;
    r.jsonPath = here + "/target";
    refs_.push_back(std::move(r));
    // Has to run after the references are resolved, because binding needs the call's target. type
    // is captured by value since the caller's strings are gone by then, and an empty result means
    // no fault.
    checks_.push_back({here + "/operation", [&calls, i, type]() -> std::string {
                           if (i >= calls.size()) return {};
                           std::string why;
                           if (bindOperation(calls[i], &why)) return {};
                           return why + " of " + type;
                       }});
}

void JsonFieldReader::visit(const char* name, KeyedCurve& curve) {
    const json* j = take(name);
    if (!j) return;
    std::string where, why;
    KeyedCurve read;
    // where is appended directly to the field's path, so a fault inside the curve can be located.
    // The curve is read into a local first and the field keeps its old one on failure.
    if (!KeyedCurve::fromJson(*j, read, where, why)) {
        fail(pathOf(name) + where, why);
        return;
    }
    curve = std::move(read);
}

// Writer ----------------------------------------------------------------------------------------

JsonFieldWriter::JsonFieldWriter(RefEncoder encoder) : encoder_(std::move(encoder)) {}

namespace {
// One overload for each element type lets list() below serve vectors of any of the three. The
// arrays have the shapes readVec2, readVec3 and readRgba accept.
json vec(Vec2 v) {
    return json::array({jsonNumber(v.x), jsonNumber(v.y)});
}
json vec(Vec3 v) {
    return json::array({jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z)});
}
json vec(Rgba c) {
    return json::array({jsonNumber(c.r), jsonNumber(c.g), jsonNumber(c.b), jsonNumber(c.a)});
}
template <class T>
json list(const std::vector<T>& values) {
    // Starts as an array so that an empty vector is written as [] and not as null, which
    // readList() would refuse.
    json out = json::array();
    for (const auto& v : values) out.push_back(vec(v));
    return out;
}
}  // namespace

// A missing target is written as null without asking the encoder, so an encoder never receives a
// null pointer. Without an encoder the target is written as a path, and an object that is neither
// a component nor a game object becomes null.
json JsonFieldWriter::encode(Object* target) const {
    if (!target) return nullptr;
    if (encoder_) return encoder_(target);
    if (auto* c = dynamic_cast<Component*>(target)) return componentPath(*c);
    if (auto* o = dynamic_cast<GameObject*>(target)) return objectPath(*o);
    return nullptr;
}

void JsonFieldWriter::visit(const char* name, bool& v) {
    out_[name] = v;
}
void JsonFieldWriter::visit(const char* name, int& v) {
    out_[name] = v;
}
void JsonFieldWriter::visit(const char* name, float& v) {
    out_[name] = jsonNumber(v);
}
void JsonFieldWriter::visit(const char* name, std::string& v) {
    out_[name] = v;
}
void JsonFieldWriter::visit(const char* name, Vec2& v) {
    out_[name] = vec(v);
}
void JsonFieldWriter::visit(const char* name, Vec3& v) {
    out_[name] = vec(v);
}
void JsonFieldWriter::visit(const char* name, Rgba& v) {
    out_[name] = vec(v);
}
void JsonFieldWriter::visit(const char* name, Color32& v) {
    // Written as four integers with alpha always included, which is the array form readColor32
    // accepts.
    out_[name] = json::array({v.r, v.g, v.b, v.a});
}
void JsonFieldWriter::visit(const char* name, TemplateRef& v) {
    out_[name] = v.name;
}
void JsonFieldWriter::visit(const char* name, std::vector<int>& v) {
    out_[name] = v;
}
void JsonFieldWriter::visit(const char* name, std::vector<float>& v) {
    // Built element by element so that each float passes through jsonNumber; a direct assignment,
    // as for the ints, would widen them plainly.
    json out = json::array();
    for (float f : v) out.push_back(jsonNumber(f));
    out_[name] = std::move(out);
}
void JsonFieldWriter::visit(const char* name, std::vector<std::string>& v) {
    out_[name] = v;
}
void JsonFieldWriter::visit(const char* name, std::vector<Vec2>& v) {
    out_[name] = list(v);
}
void JsonFieldWriter::visit(const char* name, std::vector<Vec3>& v) {
    out_[name] = list(v);
}
void JsonFieldWriter::visit(const char* name, std::vector<Rgba>& v) {
    out_[name] = list(v);
}
void JsonFieldWriter::visit(const char* name, std::vector<TemplateRef>& v) {
    json out = json::array();
    for (const auto& t : v) out.push_back(t.name);
    out_[name] = std::move(out);
}

void JsonFieldWriter::visitRef(const char* name, const RefSlot& slot) {
    // A slot without a getter is written as null, so the name still appears in the output.
    out_[name] = slot.get ? encode(slot.get()) : json(nullptr);
}

void JsonFieldWriter::visitRefList(const char* name, const RefListSlot& slot) {
    json out = json::array();
    // Empty elements are written as null and not skipped, which keeps the others at their index
    // when the list is read back.
    for (std::size_t i = 0; i < slot.size(); ++i) out.push_back(encode(slot.get(i)));
    out_[name] = std::move(out);
}

void JsonFieldWriter::visit(const char* name, std::vector<OperationCall>& calls) {
    json out = json::array();
    for (const OperationCall& c : calls) {
        json j = json::object();
        // No "component" member is written, so for the call to be read back the encoded target has
        // to carry its type after a colon, the form readCall() splits.
        j["target"] = encode(c.target.get());
        j["operation"] = c.operation;
        // None leaves the member out, which the reader turns back into None. Integers and floats
        // are written through different JSON number types, since readArgument() tells the two
        // kinds apart by that.
        switch (c.argument.kind) {
            case OperationArgument::Kind::None:
                break;
            case OperationArgument::Kind::Bool:
                j["argument"] = c.argument.flag;
                break;
            case OperationArgument::Kind::Int:
                j["argument"] = c.argument.integer;
                break;
            case OperationArgument::Kind::Float:
                j["argument"] = jsonNumber(c.argument.number);
                break;
            case OperationArgument::Kind::String:
                j["argument"] = c.argument.text;
                break;
        }
        out.push_back(std::move(j));
    }
    out_[name] = std::move(out);
}

void JsonFieldWriter::visit(const char* name, KeyedCurve& curve) {
    out_[name] = curve.toJson();
}

json writeFields(Component& component, const JsonFieldWriter::RefEncoder& encoder) {
    JsonFieldWriter w(encoder);
    component.describe(w);
    // The result is moved out of the writer, which is local and ends here, so the document is not
    // copied.
    return std::move(w.result());
}

}  // namespace engine
