/*
 * Reads JSON into a document and gives typed, checked access to its values. Each Value points into
 * its Document and carries its own path, so a fault deep in a table reports where it lies. The
 * Document must outlive its Values and must not be parsed again while they are in use.
 */
#include "platform/scene/DataReader.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/scene/JsonFields.h"
#include "platform/storage/Files.h"

namespace engine::data {

using nlohmann::json;

bool Document::open(const std::string& path) {
    name_ = path;
    error_.clear();
    std::string text;
    if (!readTextFile(path, text, error_)) return false;
    return parse(text);
}

bool Document::parse(const std::string& text) {
    error_.clear();
    std::string why;
    if (!parseJson(text, json_, why)) {
        // parseJson already starts with the path.
        error_ = name_ + ": " + why;
        return false;
    }
    return true;
}

Value Document::root() {
    return Value(*this, json_, "");
}

// The first fault wins, since later ones often follow from it. Returning false lets a reader
// record a fault and give up in one statement.
bool Document::fail(const std::string& path, const std::string& message) {
    if (error_.empty()) error_ = name_ + ": " + (path.empty() ? "/" : path) + ": " + message;
    return false;
}

const char* kindOf(const json& j) {
    return jsonKind(j);
}

// The JSON library does not check for a missing key in a const lookup, so callers test with has()
// first.
Value Value::operator[](const std::string& key) const {
    return Value(*doc_, (*json_)[key], path_ + "/" + jsonPointerSegment(key));
}

Value Value::operator[](std::size_t index) const {
    return Value(*doc_, (*json_)[index], path_ + "/" + std::to_string(index));
}

bool Value::expectObject(const char* message) const {
    if (json_->is_object()) return true;
    return fail(message ? message : std::string("expected an object, found ") + jsonKind(*json_));
}

// The kind is tested before the size because other JSON values have a size too; an object counts
// its members.
bool Value::expectArray(std::size_t least, const char* message) const {
    if (json_->is_array() && json_->size() >= least) return true;
    if (message) return fail(message);
    if (!json_->is_array())
        return fail(std::string("expected an array, found ") + jsonKind(*json_));
    return fail("expected at least " + std::to_string(least) + " elements");
}

bool Value::onlyKeys(std::initializer_list<const char*> keys) const {
    if (!expectObject()) return false;
    for (const auto& [key, _] : json_->items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        // The fault is recorded on the member itself, so the path ends in the unknown key.
        if (!known) return (*this)[key].fail("unknown key");
    }
    return true;
}

bool Value::read(bool& out) const {
    if (!json_->is_boolean())
        return fail(std::string("expected true or false, found ") + jsonKind(*json_));
    out = json_->get<bool>();
    return true;
}

// The number must be written as an integer: 2.0 is stored as floating point and refused as a
// fraction.
bool Value::read(int& out) const {
    if (!json_->is_number_integer())
        return fail(std::string("expected a whole number, found ") +
                    (json_->is_number() ? "a fraction" : jsonKind(*json_)));
    // Unsigned values are compared as unsigned. Read as signed, 18446744073709551615 would turn
    // into -1 and pass the range test.
    const bool fits =
        json_->is_number_unsigned()
            ? json_->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
            : json_->get<std::int64_t>() >= INT_MIN && json_->get<std::int64_t>() <= INT_MAX;
    if (!fits) return fail("a whole number beyond 32 bits");
    out = json_->get<int>();
    return true;
}

bool Value::read(float& out) const {
    if (!json_->is_number())
        return fail(std::string("expected a number, found ") + jsonKind(*json_));
    const float v = json_->get<float>();
    // Whole numbers are accepted as well, but a value such as 1e300 is finite only as a double and
    // is refused here, before out is changed.
    if (!std::isfinite(v)) return fail("not a finite number");
    out = v;
    return true;
}

bool Value::read(std::string& out) const {
    if (!json_->is_string())
        return fail(std::string("expected a string, found ") + jsonKind(*json_));
    out = json_->get<std::string>();
    return true;
}

}  // namespace engine::data
