#include "game/ui/gui_controller.h"

#include <cctype>
#include "engine/platform/language.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/engine.h"
#include "engine/platform/analytics.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ball/ball_controller.h"
#include "game/ball/input_controller.h"
#include "game/core/board_manager.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/progress/stats.h"
#include "game/ui/button_glyph_image.h"
#include "game/ui/modifier_card_icon.h"

namespace engine {

namespace {

constexpr std::pair<const char*, int> kModifiers[] = {
    {"jump", 0},          {"sizeUp", 1},       {"sizeDown", 2},      {"gravityWest", 11},
    {"gravityNorth", 12}, {"gravityEast", 13}, {"gravitySouth", 14}, {"none", 15}};

class ModifierCardTemplatesCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "list of card templates"; }
  bool Read(const nlohmann::json& value, void* field, LoadContext& ctx, std::string& error) const override {
    if (!value.is_array()) {
      error = std::string("expected a list of templates indexed by modifier, got ") + JsonKindName(value);
      return false;
    }
    for (const auto& [name, index] : kModifiers) {
      const size_t i = static_cast<size_t>(index);
      if (i >= value.size() || value[i].is_null() ||
          (value[i].is_string() && value[i].get<std::string>().empty())) {
        error = "no card template for " + std::string(name) + " (element " + std::to_string(index) + ")";
        return false;
      }
    }
    auto* out = static_cast<game::ModifierCardTemplates*>(field);
    if (out) out->templates.assign(value.size(), TemplateRef{});
    const FieldCodec& element = CodecFor<TemplateRef>();
    for (size_t i = 0; i < value.size(); ++i)
      if (!element.Read(value[i], out ? &out->templates[i] : nullptr, ctx, error)) {
        error = "element " + std::to_string(i) + ": " + error;
        return false;
      }
    return true;
  }
};

}  // namespace

template <>
const FieldCodec& CodecFor<game::ModifierCardTemplates>() {
  static const ModifierCardTemplatesCodec codec;
  return codec;
}

}  // namespace engine

namespace game {

engine::Singleton<GUIController> GUIController::instance;

void GUIController::DeclareFields(engine::FieldList<GUIController>& f) {
  f.Field("modifierTemplateList", &GUIController::modifierTemplateList)
      .Field("pointer", &GUIController::pointer)
      .Field("collectablesText", &GUIController::collectablesText)
      .Field("timeText", &GUIController::timeText)
      .Field("levelText", &GUIController::levelText)
      .Field("infoPanel", &GUIController::infoPanel);
}

bool GUIController::IsLevelId(std::string_view name) {
  // A world letter, then one or more groups of a dash and digits.
  if (name.size() < 3 || std::string_view("GBPWR").find(name[0]) == std::string_view::npos) return false;
  size_t i = 1;
  while (i < name.size()) {
    if (name[i] != '-') return false;
    size_t digits = ++i;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    if (i == digits) return false;
  }
  return true;
}

std::string GUIController::convertLevelText(const std::string& text) {
  static constexpr std::pair<const char*, const char*> hubs[] = {
      {"OverWorld1", "OverWorld"},         {"GreenOverWorld", N_("World 1")},
      {"BlueOverWorld", N_("World 2")},    {"PurpleOverWorld", N_("World 3")},
      {"WhiteOverWorld", N_("World 4")},   {"RedOverWorld", N_("World 5")},
      {"StarOverWorld", N_("Bonus World")}};
  for (const auto& [part, shown] : hubs)
    if (text.find(part) != std::string::npos) return shown;
  // Level ids ("G-1", "P-2-1") show their world's letter as its number: "1-1", "3-2-1".
  // Any other name ("Practice Platforms", "Demo") is shown as it is, not as "3ractice".
  if (!IsLevelId(text)) return text;
  std::string out = text;
  for (auto [letter, digit] : {std::pair{'G', '1'}, {'B', '2'}, {'P', '3'}, {'W', '4'}, {'R', '5'}})
    if (out[0] == letter) out[0] = digit;
  return out;
}

void GUIController::Awake() {
  if (!instance.KeepFirstOrDestroy(this)) return;
  engine().scenes().sceneLoaded.Subscribe(this, [this](const engine::SceneInfo& s) { OnSceneLoaded(s); });
  // Made inside a scene that has loaded already (a level opened on its own makes its game
  // manager, and this HUD with it, at its start): that scene's text and cards now.
  const std::string& active = engine().scenes().activeScene().name;
  if (!active.empty())
    if (engine::Text* t = levelText.Get()) t->text = convertLevelText(active);
  if (BoardManager* board = BoardManager::instance.Get()) SetupIcons(board->modifierList);
}

void GUIController::OnSceneLoaded(const engine::SceneInfo& scene) {
  engine::Analytics::CustomEvent("levelLoaded", {{"name", scene.name}});
  if (engine::Text* t = levelText.Get()) t->text = convertLevelText(scene.name);
  // A level started before its scene loaded (Start on a fresh save) shows its count with
  // the scene, not only once the ball has been placed; the HUD's texts would otherwise
  // read what the template or the last scene left. Without a level started there is
  // nothing to show, and no placeholder copy is made here.
  if (GameManager* gm = GameManager::instance.Get())
    if (Stats* stats = gm->stats.Get(); stats && stats->currentLevelStats) stats->UpdateUI();
}

engine::TemplateRef GUIController::GetModifierCard(ballModifier ballMod) const {
  const auto i = static_cast<size_t>(ballMod);
  if (i >= modifierTemplateList.templates.size()) return {};
  return modifierTemplateList.templates[i];
}

void GUIController::SetupIcons(const std::vector<ballModifier>& modifierList) {
  for (auto& card : mods)
    if (engine::GameObject* o = card.Get()) {
      // Out of the layout now; freed at the end of the frame.
      o->SetActive(false);
      engine().Destroy(o);
    }
  mods.clear();
  for (ballModifier m : modifierList) AddIcon(m);
  StartSequence(SetModiierPositionSequence(0), "SetModiierPosition");
}

void GUIController::AddIcon(ballModifier modifier) {
  engine::GameObject* panel = infoPanel.Get();
  const engine::TemplateRef card = GetModifierCard(modifier);
  if (!panel || !card) {
    engine::Log::Info("GUIController on \"" + gameObject().name() + "\": no " +
                      (panel ? "card template" : "infoPanel") + " for modifier " +
                      std::to_string(static_cast<int>(modifier)) + "; no card shown");
    return;
  }
  engine::GameObject* copy = engine::Instantiate(engine(), card, engine::Vec3{}, 0, &panel->transform());
  if (!copy) return;
  copy->transform().SetParent(&panel->transform(), false);
  copy->transform().SetLocalPosition(engine::Vec3{0, 0, 0});
  copy->transform().SetLocalScale(engine::Vec3{1, 1, 1});
  mods.emplace_back(copy);
  engine::Canvas::ForceUpdateCanvases(engine());
  GameManager* gm = GameManager::instance.Get();
  const MultiplayerController* players = gm ? gm->multiplayerController.Get() : nullptr;
  if (players && !players->balls.empty())
    if (BallController* first = players->balls.front().Get())
      if (const InputController* input = first->inputController.Get())
        SetModifierPosition(input->modifierIndex);
}

namespace {

// Every UI picture of the card and its descendants: images and vector pictures, not texts.
void Recolour(engine::GameObject& o, engine::Color c) {
  for (engine::Graphic* g : o.GetComponents<engine::Graphic>())
    if (dynamic_cast<engine::Image*>(g) || dynamic_cast<ModifierCardIcon*>(g) ||
        dynamic_cast<ButtonGlyphImage*>(g))
      g->color = c;
  for (engine::Transform* child : o.transform().children()) Recolour(child->gameObject(), c);
}

}  // namespace

void GUIController::SetModifierPosition(int position) {
  position_ = position;
  if (BoardManager* board = BoardManager::instance.Get()) board->modifierPosition = position;
  for (size_t i = 0; i < mods.size(); ++i)
    if (engine::GameObject* card = mods[i].Get())
      Recolour(*card, static_cast<int>(i) < position ? kSpent : kUnspent);
  engine::GameObject* p = pointer.Get();
  if (!p) return;
  if (position >= 0 && static_cast<size_t>(position) < mods.size() && mods[static_cast<size_t>(position)]) {
    PlacePointerOn(*mods[static_cast<size_t>(position)]);
    p->SetActive(true);
  } else {
    p->SetActive(false);
  }
}

engine::Sequence GUIController::SetModiierPositionSequence(int position) {
  co_await engine::EndOfFrame{};
  SetModifierPosition(position);
}

void GUIController::PlacePointerOn(const engine::GameObject& card) {
  engine::GameObject* p = pointer.Get();
  if (!p) return;
  auto* rt = p->GetComponent<engine::RectTransform>();
  const auto* cardRt = card.GetComponent<engine::RectTransform>();
  if (!rt || !cardRt) {
    // Objects placed in the world: the pointer takes the card's world position.
    const engine::Vec3 at = card.transform().position();
    p->transform().SetPosition(engine::Vec3{at.x, at.y, p->transform().position().z});
    return;
  }
  // The anchored position that puts the pointer's centre on the card's centre, from the
  // rectangles of the last layout pass.
  const engine::GameObject* parent =
      p->transform().parent() ? &p->transform().parent()->gameObject() : nullptr;
  const auto* parentRt = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
  const engine::UiRect parentRect = parentRt ? parentRt->rect() : engine::UiRect{};
  const engine::Vec2 anchor{parentRect.min.x + rt->anchorMin.x * parentRect.size.x,
                            parentRect.min.y + rt->anchorMin.y * parentRect.size.y};
  const engine::Vec2 size = rt->sizeDelta;  // anchors at one point: the size itself
  rt->anchorMax = rt->anchorMin;
  rt->anchoredPosition = cardRt->rect().center() - anchor +
                         engine::Vec2{(rt->pivot.x - 0.5f) * size.x, (rt->pivot.y - 0.5f) * size.y};
  rt->SetRect(engine::UiRect{cardRt->rect().center() - size * 0.5f, size});
}

void GUIController::Update() {
  // Keeps the pointer on its card when the layout moves the cards (a new card in a
  // centred strip, a window of another shape).
  engine::GameObject* p = pointer.Get();
  if (!p || !p->activeSelf() || position_ < 0 || static_cast<size_t>(position_) >= mods.size()) return;
  const engine::GameObject* card = mods[static_cast<size_t>(position_)].Get();
  const auto* rt = p->GetComponent<engine::RectTransform>();
  const auto* cardRt = card ? card->GetComponent<engine::RectTransform>() : nullptr;
  if (rt && cardRt && rt->rect().center() != cardRt->rect().center()) PlacePointerOn(*card);
}

}  // namespace game
