#pragma once
// Reading the game's data tables (shapes, sound recipes, audio items, localisation, animator
// controllers, clips, sprite sheets, Tiled maps). Every fault reads "FILE: JSON-PATH: message",
// as the scene loader writes it: the path is that of the value at fault ("/" for the whole
// document), the message what is wrong. Only the readers include this header.
//
//   data::Document doc;
//   if (!doc.open(path)) return fail(doc.error());
//   data::Value root = doc.root();
//   float speed = 1.0f;
//   if (!root.optional("speed", speed) || !root.required("name", name)) return fail(doc.error());
#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::data {

class Value;

// One file: its parsed document and the first fault found in it.
class Document {
  public:
    Document() = default;
    explicit Document(std::string name) : name_(std::move(name)) {}

    // Reads the file (regular, at most kMaxDataFileBytes) and parses it; the path names it.
    bool open(const std::string& path);
    // Parses text held in memory, named as the constructor was told.
    bool parse(const std::string& text);
    // Takes a document parsed elsewhere.
    void adopt(nlohmann::json j) { json_ = std::move(j); }

    Value root();
    const std::string& name() const { return name_; }

    // Records "NAME: PATH: message" unless a fault is recorded already; always false.
    bool fail(const std::string& path, const std::string& message);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    std::string name_;
    nlohmann::json json_;
    std::string error_;
};

// What a value holds, for messages: "a number", "an array", ...
const char* kindOf(const nlohmann::json& j);

// A value of a document with its JSON path. Reads return false after recording the fault.
class Value {
  public:
    Value(Document& doc, const nlohmann::json& j, std::string path)
        : doc_(&doc), json_(&j), path_(std::move(path)) {}

    const nlohmann::json& json() const { return *json_; }
    const std::string& path() const { return path_; }
    Document& document() const { return *doc_; }
    bool fail(const std::string& message) const { return doc_->fail(path_, message); }

    bool isObject() const { return json_->is_object(); }
    bool isArray() const { return json_->is_array(); }
    std::size_t size() const { return json_->size(); }
    bool has(const char* key) const { return json_->is_object() && json_->contains(key); }

    // Members and elements; the key or index must be there.
    Value operator[](const std::string& key) const;
    Value operator[](std::size_t index) const;

    // False unless this is an object (an array, with at least `least` elements); the message
    // replaces the plain "expected an object, found ..." where a reader says more.
    bool expectObject(const char* message = nullptr) const;
    bool expectArray(std::size_t least = 0, const char* message = nullptr) const;
    // An object whose keys are all among these; else "unknown key" at the first other one.
    bool onlyKeys(std::initializer_list<const char*> keys) const;

    // This value as a type: false with "expected ..., found ..." when it is another.
    // A float must fit one; an int is a whole number within 32 bits.
    bool read(bool& out) const;
    bool read(int& out) const;
    bool read(float& out) const;
    bool read(std::string& out) const;

    // A member that must be there: 'missing "KEY"' here when it is not.
    template <class T>
    bool required(const char* key, T& out) const {
        if (!has(key)) return fail(std::string("missing \"") + key + "\"");
        return (*this)[key].read(out);
    }
    // A member that may be absent: out keeps its value (the default) then.
    template <class T>
    bool optional(const char* key, T& out) const {
        return !has(key) || (*this)[key].read(out);
    }

    // Calls f(key, value) for each member of an object, f(index, value) for each element of an
    // array, stopping at the first false.
    template <class F>
    bool eachMember(F&& f) const {
        if (!expectObject()) return false;
        for (const auto& [key, value] : json_->items())
            if (!f(key, (*this)[key])) return false;
        return true;
    }
    template <class F>
    bool eachElement(F&& f) const {
        if (!expectArray()) return false;
        for (std::size_t i = 0; i < json_->size(); ++i)
            if (!f(i, (*this)[i])) return false;
        return true;
    }

  private:
    Document* doc_;
    const nlohmann::json* json_;
    std::string path_;
};

}  // namespace engine::data
