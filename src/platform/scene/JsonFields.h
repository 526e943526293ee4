#pragma once
// JSON through a component's one field description: a reader that writes JSON values into the
// fields (scene loading, templates, copies) and a writer that dumps them (saving, inspecting).
//
// Calls bound in data (Operations.h): an array of
//   { "target": PATH, "component": TYPE, "operation": NAME, "argument": VALUE }.
// A curve (KeyedCurve.h) as its array of keys.
// Values: bool, int (an integral number), float (any number), string; Vec2 [x, y]; Vec3 [x, y]
// or [x, y, z]; Rgba [r, g, b] or [r, g, b, a] in 0..1 or "#rrggbb" / "#rrggbbaa"; Color32 the
// same with 0..255 integers; a template by name; lists as arrays of those; enumerations as their
// integer value. A reference is a path string or null; a list of references an array of them.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/Fields.h"

namespace engine {

class Component;

// "~" and "/" escaped, so that a field or override key can be a segment of a JSON pointer.
std::string jsonPointerSegment(const std::string& key);

// Deeper than any file the game reads; what is built from JSON recurses over its nesting.
constexpr int kMaxJsonDepth = 256;
// No level comes near this (the longest is some 40,000 units long); the track index and the
// renderer size their tables from the coordinates, so one far point must not reach them.
constexpr float kMaxCoordinate = 1e7f;

// Parses JSON text without throwing. False with "JSON-PATH: what is wrong", the path being that
// of the value read when the fault came: a syntax error ("not JSON: parse error at line L,
// column C: ..."), a number beyond double range, or nesting deeper than kMaxJsonDepth.
bool parseJson(const std::string& text, nlohmann::json& out, std::string& error);

// "a number", "an array", ...: what a fault message says was found instead.
const char* jsonKind(const nlohmann::json& j);

class JsonFieldReader : public FieldVisitor {
  public:
    // A reference read but not resolved yet: the loader resolves it once every object exists.
    struct PendingRef {
        bool isList = false;
        RefSlot slot;      // isList false
        RefListSlot list;  // isList true
        nlohmann::json value;
        std::string jsonPath;
    };
    // A test to run once every reference is resolved: "" when it holds, else what is wrong at
    // jsonPath (an operation the bound target does not have).
    struct PendingCheck {
        std::string jsonPath;
        std::function<std::string()> check;
    };
    // True when the template exists and can be read; else false with the reason.
    using TemplateCheck = std::function<bool(const std::string& name, std::string& why)>;

    // object: the component's JSON; jsonPath: its place in the file ("/objects/0/components/1").
    // With refsAsIndices a reference is an integer instead of a path (copies of live objects).
    JsonFieldReader(const nlohmann::json& object, std::string jsonPath,
                    TemplateCheck templateCheck = {}, bool refsAsIndices = false);

    bool failed() const { return !error_.empty(); }
    // "JSON-path: what is wrong", for the first fault.
    const std::string& error() const { return error_; }
    // Keys of the object no field took, except those listed (the loader's own keys).
    std::vector<std::string> unusedKeys(const std::vector<std::string>& reserved) const;
    std::vector<PendingRef>& refs() { return refs_; }
    std::vector<PendingCheck>& checks() { return checks_; }

  protected:
    void visit(const char* name, bool& v) override;
    void visit(const char* name, int& v) override;
    void visit(const char* name, float& v) override;
    void visit(const char* name, std::string& v) override;
    void visit(const char* name, Vec2& v) override;
    void visit(const char* name, Vec3& v) override;
    void visit(const char* name, Rgba& v) override;
    void visit(const char* name, Color32& v) override;
    void visit(const char* name, TemplateRef& v) override;
    void visit(const char* name, std::vector<int>& v) override;
    void visit(const char* name, std::vector<float>& v) override;
    void visit(const char* name, std::vector<std::string>& v) override;
    void visit(const char* name, std::vector<Vec2>& v) override;
    void visit(const char* name, std::vector<Vec3>& v) override;
    void visit(const char* name, std::vector<Rgba>& v) override;
    void visit(const char* name, std::vector<TemplateRef>& v) override;
    void visitRef(const char* name, const RefSlot& slot) override;
    void visitRefList(const char* name, const RefListSlot& slot) override;
    void visit(const char* name, std::vector<OperationCall>& calls) override;
    void visit(const char* name, KeyedCurve& curve) override;

  private:
    // The value for the field, or nullptr when the JSON does not give it (or a fault was found).
    const nlohmann::json* take(const char* name);
    bool fail(const std::string& path, const std::string& message);
    std::string pathOf(const char* name) const;
    template <class T, class ReadOne>
    void readList(const char* name, std::vector<T>& out, ReadOne readOne);
    bool refValueOk(const nlohmann::json& j) const;
    // One element of a list of calls; target gets ":Type" when the type was given apart.
    bool readCall(const nlohmann::json& c, const std::string& here, OperationCall& call,
                  std::string& target, std::string& type);
    bool readArgument(const nlohmann::json& j, const std::string& path, OperationArgument& a);
    // The call's target is resolved, and its operation bound, once every object exists.
    void queueCallBinding(std::vector<OperationCall>& calls, std::size_t i,
                          const std::string& target, const std::string& type,
                          const std::string& here);

    const nlohmann::json& object_;
    std::string path_;
    TemplateCheck templateCheck_;
    bool refsAsIndices_;
    std::vector<std::string> used_;
    std::vector<PendingRef> refs_;
    std::vector<PendingCheck> checks_;
    std::string error_;
};

class JsonFieldWriter : public FieldVisitor {
  public:
    // What a reference becomes in JSON; null for an empty one is written without asking.
    using RefEncoder = std::function<nlohmann::json(Object* target)>;

    // Without an encoder references are written as paths from their roots ("Level/Ground",
    // "Level/Ground:PlatformComponent").
    explicit JsonFieldWriter(RefEncoder encoder = {});
    nlohmann::json& result() { return out_; }

  protected:
    void visit(const char* name, bool& v) override;
    void visit(const char* name, int& v) override;
    void visit(const char* name, float& v) override;
    void visit(const char* name, std::string& v) override;
    void visit(const char* name, Vec2& v) override;
    void visit(const char* name, Vec3& v) override;
    void visit(const char* name, Rgba& v) override;
    void visit(const char* name, Color32& v) override;
    void visit(const char* name, TemplateRef& v) override;
    void visit(const char* name, std::vector<int>& v) override;
    void visit(const char* name, std::vector<float>& v) override;
    void visit(const char* name, std::vector<std::string>& v) override;
    void visit(const char* name, std::vector<Vec2>& v) override;
    void visit(const char* name, std::vector<Vec3>& v) override;
    void visit(const char* name, std::vector<Rgba>& v) override;
    void visit(const char* name, std::vector<TemplateRef>& v) override;
    void visitRef(const char* name, const RefSlot& slot) override;
    void visitRefList(const char* name, const RefListSlot& slot) override;
    void visit(const char* name, std::vector<OperationCall>& calls) override;
    void visit(const char* name, KeyedCurve& curve) override;

  private:
    nlohmann::json encode(Object* target) const;
    RefEncoder encoder_;
    nlohmann::json out_ = nlohmann::json::object();
};

// The fields of a component as a JSON object (without its "type").
nlohmann::json writeFields(Component& component, const JsonFieldWriter::RefEncoder& encoder = {});

// Floats written for people: the decimal they were given as (0.1, not 0.10000000149011612).
nlohmann::json jsonNumber(float v);

}  // namespace engine
