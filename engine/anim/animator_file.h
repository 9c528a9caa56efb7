// What the animator's file form (animator_file.cpp) and its runtime (animator.cpp) share.
#pragma once

#include <vector>

namespace engine {

class ComponentType;
struct FieldInfo;

// The index of the first of `types` whose type declares a colour field named "color",
// with that field in `field`; -1 (and null) when none does.
int AnimColorComponent(const std::vector<const ComponentType*>& types, const FieldInfo*& field);

}  // namespace engine
