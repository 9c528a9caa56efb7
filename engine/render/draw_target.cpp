#include "engine/render/draw_target.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"

namespace engine {
namespace {
uint64_t g_nextTargetId = 1;

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}
}  // namespace

SDL_Color DrawTarget::ToSdl(Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

DrawTarget::DrawTarget(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height), id_(g_nextTargetId++) {
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

DrawTarget::~DrawTarget() {
  for (auto& [owner, e] : textures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

void DrawTarget::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void DrawTarget::Clear(Color color) {
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void DrawTarget::FillScreen(Color color) {
  if (color.a <= 0) return;
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, nullptr);
}

void DrawTarget::FillMesh(const Mesh2D& mesh, const Affine2& toScreen, Color color, BlendMode blend,
                          SDL_Texture* texture) {
  if (mesh.indices.empty() || color.a <= 0) return;
  vertices_.resize(mesh.points.size());
  const bool perPoint = mesh.alphas.size() == mesh.points.size();
  const bool perColor = mesh.colors.size() == mesh.points.size();
  const bool perUv = mesh.uvs.size() == mesh.points.size();
  SDL_Color base = ToSdl(color);
  for (size_t i = 0; i < mesh.points.size(); ++i) {
    Vec2 p = toScreen.Apply(mesh.points[i]);
    SDL_Vertex& v = vertices_[i];
    v.position = {p.x, p.y};
    if (perColor) {
      const Color& k = mesh.colors[i];
      v.color = ToSdl(
          {color.r * k.r, color.g * k.g, color.b * k.b, color.a * k.a * (perPoint ? mesh.alphas[i] : 1)});
    } else {
      v.color = base;
      if (perPoint) v.color.a = ToByte(color.a * mesh.alphas[i]);
    }
    v.tex_coord = perUv ? SDL_FPoint{mesh.uvs[i].x, mesh.uvs[i].y} : SDL_FPoint{0, 0};
  }
  const SDL_BlendMode mode = blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  if (texture) {
    SDL_SetTextureBlendMode(texture, mode);
  } else if (blend != BlendMode::Alpha) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  }
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                     mesh.indices.data(), static_cast<int>(mesh.indices.size()));
  if (texture) {
    if (blend != BlendMode::Alpha) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  } else if (blend != BlendMode::Alpha) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
}

void DrawTarget::DrawTexturedQuad(SDL_Texture* texture, const Affine2& toScreen, Vec2 min, Vec2 max,
                                  Color color, bool flipX, bool flipY) {
  if (!texture || color.a <= 0) return;
  // Texture rows run top to bottom while local y runs up.
  float u0 = flipX ? 1.f : 0.f, u1 = 1.f - u0;
  float vTop = flipY ? 1.f : 0.f, vBottom = 1.f - vTop;
  const Vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  const SDL_FPoint uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
  SDL_Color c = ToSdl(color);
  vertices_.resize(4);
  for (int i = 0; i < 4; ++i) {
    Vec2 p = toScreen.Apply(corners[i]);
    vertices_[i] = SDL_Vertex{{p.x, p.y}, c, uvs[i]};
  }
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), 4, kQuad, 6);
}

SDL_Texture* DrawTarget::TextureFor(const void* owner, uint64_t version, SDL_Surface* surface) {
  if (!surface) return nullptr;
  Entry& e = textures_[owner];
  if (e.version == version) return e.texture;  // null when making it failed: not retried
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  e.version = version;
  if (!e.texture) {
    Log::Warning(std::string("Cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  return e.texture;
}

void DrawTarget::Forget(const void* owner) {
  auto it = textures_.find(owner);
  if (it == textures_.end()) return;
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  textures_.erase(it);
}

}  // namespace engine
