/*
 * Binds each UI component type to the string by which the shared component registry knows it. The
 * shared bases LayoutGroup and Selectable get no entry: Toggle, for example, passes its inherited
 * fields on through its own DeclareFields.
 */
#include "engine/ui/ui_components.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/back_action.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

void RegisterUiComponents() {
  ComponentRegistry& r = ComponentRegistry::Get();
  // Scene files depend on these strings, not on the C++ type names, so a class can be renamed if
  // its string stays.
  r.Register<Canvas>("Canvas");
  r.Register<RectTransform>("RectTransform");
  r.Register<CanvasGroup>("CanvasGroup");
  r.Register<Image>("Image");
  r.Register<Text>("Text");
  r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  r.Register<LayoutElement>("LayoutElement");
  r.Register<Button>("Button");
  r.Register<Toggle>("Toggle");
  r.Register<Slider>("Slider");
  r.Register<BackAction>("BackAction");
  r.Register<EventSystem>("EventSystem");
}

}  // namespace engine
