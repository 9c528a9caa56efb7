/*
 * Turns ImGui's finished draw lists into SDL geometry calls, one for each draw command that has
 * something to show. Init uploads the font atlas as a texture and gives ImGui its pointer as the
 * texture id; Draw casts the id in each command back to an SDL_Texture. Init therefore has to
 * succeed before the first Draw, and both Init and Shutdown need a live ImGui context.
 */
#include "editor/view/imgui_sdl_renderer.h"

#include <SDL.h>
#include <imgui.h>

#include <cstddef>

namespace editor {

namespace {
SDL_Texture* g_font = nullptr;  // ImGui's own font atlas is process-wide too
}

bool ImGuiSdlRendererInit(SDL_Renderer* renderer) {
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = "gravball_sdl_renderer";
  // Lets ImGui split large meshes with a vertex offset per command, which Draw adds to the vertex
  // pointer; 16-bit indices alone reach only 65536 vertices.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  g_font = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!g_font) return false;
  SDL_UpdateTexture(g_font, nullptr, pixels, 4 * width);
  SDL_SetTextureBlendMode(g_font, SDL_BLENDMODE_BLEND);
  io.Fonts->SetTexID(static_cast<ImTextureID>(g_font));
  return true;
}

void ImGuiSdlRendererShutdown() {
  if (g_font) SDL_DestroyTexture(g_font);
  g_font = nullptr;
  ImGui::GetIO().Fonts->SetTexID(nullptr);
}

void ImGuiSdlRendererDraw(ImDrawData* data, SDL_Renderer* renderer) {
  if (!data || data->DisplaySize.x <= 0 || data->DisplaySize.y <= 0) return;
  SDL_Rect oldViewport, oldClip;
  const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
  SDL_RenderGetViewport(renderer, &oldViewport);
  SDL_RenderGetClipRect(renderer, &oldClip);
  SDL_RenderSetViewport(renderer, nullptr);
  const ImVec2 origin = data->DisplayPos;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* vertices = list->VtxBuffer.Data;
    const ImDrawIdx* indices = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // ResetRenderState is a marker value, not a function that can be called. It needs no work,
        // since each drawn command sets its own clip.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // ClipRect holds two corners, while SDL wants a corner and a size: (10, 20, 110, 70) with
      // origin (0, 0) becomes x 10, y 20, w 100, h 50.
      const float x0 = cmd.ClipRect.x - origin.x, y0 = cmd.ClipRect.y - origin.y;
      const float x1 = cmd.ClipRect.z - origin.x, y1 = cmd.ClipRect.w - origin.y;
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                    static_cast<int>(y1 - y0)};
      SDL_RenderSetClipRect(renderer, &clip);
      const ImDrawVert* first = vertices + cmd.VtxOffset;
      const char* base = reinterpret_cast<const char*>(first);
      SDL_RenderGeometryRaw(
          renderer, static_cast<SDL_Texture*>(cmd.GetTexID()),
          reinterpret_cast<const float*>(base + offsetof(ImDrawVert, pos)), sizeof(ImDrawVert),
          reinterpret_cast<const SDL_Color*>(base + offsetof(ImDrawVert, col)), sizeof(ImDrawVert),
          reinterpret_cast<const float*>(base + offsetof(ImDrawVert, uv)), sizeof(ImDrawVert),
          list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset), indices + cmd.IdxOffset,
          static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  SDL_RenderSetViewport(renderer, &oldViewport);
  // A null rectangle switches clipping off, which restoring the saved rectangle would not do.
  SDL_RenderSetClipRect(renderer, clipped ? &oldClip : nullptr);
}

}  // namespace editor
