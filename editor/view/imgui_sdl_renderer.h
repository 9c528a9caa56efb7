// Draws Dear ImGui's frames with SDL's renderer, the one the game draws with
// (SDL_RenderGeometry), so the editor's panels go over the level in the same window.
// Debian's ImGui library brings the SDL2 platform side (events, clipboard, cursors)
// but not this drawing side, hence this small one.
//
// Main thread only; one renderer at a time.
#pragma once

struct ImDrawData;
struct SDL_Renderer;

namespace editor {

// Makes the font texture on `renderer`. False when it cannot be made.
bool ImGuiSdlRendererInit(SDL_Renderer* renderer);
// Frees the font texture.
void ImGuiSdlRendererShutdown();
// Draws ImGui's last frame (ImGui::GetDrawData()) into `renderer`'s current target,
// clipped per command, and leaves the renderer's clip and viewport as it found them.
void ImGuiSdlRendererDraw(ImDrawData* data, SDL_Renderer* renderer);

}  // namespace editor
