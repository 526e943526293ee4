#pragma once
// Copies every described field of one component into another of the same type, without going
// through JSON: the source's fields are gathered by address, then the destination walks the same
// description in the same order. References are passed through a mapping, so that a copied
// hierarchy can point at its own objects.
#include <functional>
#include <vector>

namespace engine {

class Component;
class Object;

// False when the two descriptions do not line up (a describe() that depends on state); nothing
// is guaranteed about the destination then.
bool copyFields(Component& source, Component& destination,
                const std::function<Object*(Object*)>& mapReference);

// A source's fields gathered once and copied into many destinations (the instances of a
// template), so that each copy walks only the destination's description. The source must stay
// alive and unchanged while this is used.
class GatheredFields {
  public:
    explicit GatheredFields(Component& source);
    GatheredFields(GatheredFields&&) noexcept;
    GatheredFields& operator=(GatheredFields&&) noexcept;
    ~GatheredFields();

    // As copyFields.
    bool copyInto(Component& destination,
                  const std::function<Object*(Object*)>& mapReference) const;

    struct Entry;

  private:
    std::vector<Entry> entries_;
};

}  // namespace engine
