// Places its children in a row, left to right; see LayoutGroup for the rules.
#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  static void DeclareFields(FieldList<HorizontalLayoutGroup>& f) { DeclareLayoutFields(f); }

 protected:
  bool horizontal() const override { return true; }
};

}  // namespace engine
