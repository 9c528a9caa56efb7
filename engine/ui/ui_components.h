// Registers the UI components for scene files under their class names: "Canvas",
// "RectTransform", "Image", "Text", "HorizontalLayoutGroup", "VerticalLayoutGroup",
// "LayoutElement", "Button", "Toggle", "Slider", "BackAction", "EventSystem". Call once
// at start (the engine's component registration does); calling again is harmless.
#pragma once

namespace engine {

void RegisterUiComponents();

}  // namespace engine
