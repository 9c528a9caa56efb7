// Places its children in a column, top to bottom; see LayoutGroup for the rules.
#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
 public:
  static void DeclareFields(FieldList<VerticalLayoutGroup>& f) { DeclareLayoutFields(f); }

 protected:
  bool horizontal() const override { return false; }
};

}  // namespace engine
