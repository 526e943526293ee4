/*
 * Copies one component's described fields into another by walking describe() twice. Gatherer turns
 * the source's visits into a flat list of entries, then Copier walks the destination and consumes
 * that list with a cursor that only moves forward. Field names are ignored: a field is matched by
 * its position and its Kind alone. Strings, lists, curves and calls stay in the source and are
 * reached by address, while small values and reference targets are held in the entries.
 */
#include "platform/scene/FieldCopy.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/animation/KeyedCurve.h"
#include "platform/core/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

namespace {

// Each value pairs with exactly one visit overload, and the pairing has to be the same in Gatherer
// and Copier. Copier relies on it to cast an entry's address back to the right type.
enum class Kind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Rgba,
    Color32,
    Template,
    Ints,
    Floats,
    Strings,
    Vec2s,
    Vec3s,
    Rgbas,
    Templates,
    Ref,
    RefList,
    Calls,
    Curve
};

}  // namespace

// Small values and references are read at once: an enumeration is visited through an int that
// lives only for the call, and so are the slots of references. Strings, lists and template names
// are read from the source's own field when copied.
struct GatheredFields::Entry {
    Kind kind;
    void* address = nullptr;
    Object* ref = nullptr;
    // For RefList these are the elements; for Calls they are the targets, at the same index as the
    // calls in the source's vector.
    std::vector<Object*> list;
    alignas(16) unsigned char value[16] = {};
};

namespace {

using Entry = GatheredFields::Entry;

// Walks the source: remembers where each field lives.
class Gatherer : public FieldVisitor {
  public:
    std::vector<Entry> entries;

  protected:
    void add(Kind k, void* a) { entries.push_back({k, a, nullptr, {}}); }
    template <class T>
    void addValue(Kind k, const T& v) {
        // The bytes go by memcpy into a 16-byte buffer, so a type with its own copy logic or a
        // larger size must use add() with an address instead.
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(Entry::value));
        Entry& e = entries.emplace_back();
        e.kind = k;
        std::memcpy(e.value, &v, sizeof(T));
    }
    void visit(const char*, bool& v) override { addValue(Kind::Bool, v); }
    void visit(const char*, int& v) override { addValue(Kind::Int, v); }
    void visit(const char*, float& v) override { addValue(Kind::Float, v); }
    void visit(const char*, std::string& v) override { add(Kind::String, &v); }
    void visit(const char*, Vec2& v) override { addValue(Kind::Vec2, v); }
    void visit(const char*, Vec3& v) override { addValue(Kind::Vec3, v); }
    void visit(const char*, Rgba& v) override { addValue(Kind::Rgba, v); }
    void visit(const char*, Color32& v) override { addValue(Kind::Color32, v); }
    void visit(const char*, TemplateRef& v) override { add(Kind::Template, &v); }
    void visit(const char*, std::vector<int>& v) override { add(Kind::Ints, &v); }
    void visit(const char*, std::vector<float>& v) override { add(Kind::Floats, &v); }
    void visit(const char*, std::vector<std::string>& v) override { add(Kind::Strings, &v); }
    void visit(const char*, std::vector<Vec2>& v) override { add(Kind::Vec2s, &v); }
    void visit(const char*, std::vector<Vec3>& v) override { add(Kind::Vec3s, &v); }
    void visit(const char*, std::vector<Rgba>& v) override { add(Kind::Rgbas, &v); }
    void visit(const char*, std::vector<TemplateRef>& v) override { add(Kind::Templates, &v); }
    void visitRef(const char*, const RefSlot& slot) override {
        entries.push_back({Kind::Ref, nullptr, slot.get(), {}});
    }
    void visitRefList(const char*, const RefListSlot& slot) override {
        Entry e{Kind::RefList, nullptr, nullptr, {}};
        const std::size_t n = slot.size();
        e.list.reserve(n);
        for (std::size_t i = 0; i < n; ++i) e.list.push_back(slot.get(i));
        entries.push_back(std::move(e));
    }
    void visit(const char*, std::vector<OperationCall>& v) override {
        // The targets are read now, but operation and argument are read through the address at
        // copy time, so the list and the source's vector must still have the same length then.
        Entry e{Kind::Calls, &v, nullptr, {}};
        for (const OperationCall& c : v) e.list.push_back(c.target.get());
        entries.push_back(std::move(e));
    }
    void visit(const char*, KeyedCurve& v) override { add(Kind::Curve, &v); }
};

// Walks the destination: takes each value from the matching source field.
class Copier : public FieldVisitor {
  public:
    Copier(const std::vector<Entry>& from, const std::function<Object*(Object*)>& map)
        : from_(from), map_(map) {}
    // Both ends are checked. If the source gave 5 entries and the destination visits 4 matching
    // fields, no visit fails, yet next_ stops at 4 and the result is false.
    bool ok() const { return ok_ && next_ == from_.size(); }

  protected:
    template <class T>
    void take(Kind k, T& v) {
        if (const Entry* e = expect(k)) v = *static_cast<const T*>(e->address);
    }
    template <class T>
    void takeValue(Kind k, T& v) {
        if (const Entry* e = expect(k)) std::memcpy(&v, e->value, sizeof(T));
    }
    // Hands out the next entry if its kind fits and moves the cursor. The first mismatch latches
    // ok_ to false, so later fields keep their values even if their kinds would fit again; fields
    // copied before it stay written.
    const Entry* expect(Kind k) {
        if (!ok_ || next_ >= from_.size() || from_[next_].kind != k) {
            ok_ = false;
            return nullptr;
        }
        return &from_[next_++];
    }
    void visit(const char*, bool& v) override { takeValue(Kind::Bool, v); }
    void visit(const char*, int& v) override { takeValue(Kind::Int, v); }
    void visit(const char*, float& v) override { takeValue(Kind::Float, v); }
    void visit(const char*, std::string& v) override { take(Kind::String, v); }
    void visit(const char*, Vec2& v) override { takeValue(Kind::Vec2, v); }
    void visit(const char*, Vec3& v) override { takeValue(Kind::Vec3, v); }
    void visit(const char*, Rgba& v) override { takeValue(Kind::Rgba, v); }
    void visit(const char*, Color32& v) override { takeValue(Kind::Color32, v); }
    void visit(const char*, TemplateRef& v) override { take(Kind::Template, v); }
    void visit(const char*, std::vector<int>& v) override { take(Kind::Ints, v); }
    void visit(const char*, std::vector<float>& v) override { take(Kind::Floats, v); }
    void visit(const char*, std::vector<std::string>& v) override { take(Kind::Strings, v); }
    void visit(const char*, std::vector<Vec2>& v) override { take(Kind::Vec2s, v); }
    void visit(const char*, std::vector<Vec3>& v) override { take(Kind::Vec3s, v); }
    void visit(const char*, std::vector<Rgba>& v) override { take(Kind::Rgbas, v); }
    void visit(const char*, std::vector<TemplateRef>& v) override { take(Kind::Templates, v); }
    // map_ is called for an empty reference too, with null, so the mapping has to accept that.
    void visitRef(const char*, const RefSlot& slot) override {
        if (const Entry* e = expect(Kind::Ref)) slot.set(map_(e->ref));
    }
    void visitRefList(const char*, const RefListSlot& slot) override {
        const Entry* e = expect(Kind::RefList);
        if (!e) return;
        // Sized first, because slot.set writes by index into existing elements.
        slot.resize(e->list.size());
        for (std::size_t i = 0; i < e->list.size(); ++i) slot.set(i, map_(e->list[i]));
    }
    void visit(const char*, std::vector<OperationCall>& v) override {
        const Entry* e = expect(Kind::Calls);
        if (!e) return;
        // The whole list is assigned first, which brings operation, argument and the resolved
        // pointer along. The targets copied with it still name the source's objects, so each is
        // then replaced by its mapped one, or by null when that is not a Component.
        v = *static_cast<const std::vector<OperationCall>*>(e->address);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i].target = Ref<Component>(dynamic_cast<Component*>(map_(e->list[i])));
    }
    void visit(const char*, KeyedCurve& v) override { take(Kind::Curve, v); }

  private:
    const std::vector<Entry>& from_;
    const std::function<Object*(Object*)>& map_;
    std::size_t next_ = 0;
    bool ok_ = true;
};

}  // namespace

bool copyFields(Component& source, Component& destination,
                const std::function<Object*(Object*)>& mapReference) {
    return GatheredFields(source).copyInto(destination, mapReference);
}

GatheredFields::GatheredFields(Component& source) {
    Gatherer g;
    g.entries.reserve(64);
    source.describe(g);
    entries_ = std::move(g.entries);
}

// Defaulted here and not in the header, where Entry is incomplete and the vector could not destroy
// its elements.
GatheredFields::GatheredFields(GatheredFields&&) noexcept = default;
GatheredFields& GatheredFields::operator=(GatheredFields&&) noexcept = default;
GatheredFields::~GatheredFields() = default;

bool GatheredFields::copyInto(Component& destination,
                              const std::function<Object*(Object*)>& mapReference) const {
    // A new Copier starts its cursor at 0, so the same entries can serve one destination after
    // another.
    Copier c(entries_, mapReference);
    destination.describe(c);
    return c.ok();
}

}  // namespace engine
