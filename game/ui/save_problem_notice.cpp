/*
 * Polls SaveProblem every update until it reports a problem, shows the panel, then counts it down
 * and hides it.
 */
#include "game/ui/save_problem_notice.h"

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "game/progress/save_problem.h"

namespace game {

void SaveProblemNotice::DeclareFields(engine::FieldList<SaveProblemNotice>& f) {
  f.Field("panel", &SaveProblemNotice::panel)
      .Field("label", &SaveProblemNotice::label)
      .Field("seconds", &SaveProblemNotice::seconds);
}

void SaveProblemNotice::Awake() {
  if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

void SaveProblemNotice::Update() {
  if (!_shown) {
    if (!SaveProblem::Any()) return;
    _shown = true;
    _left = seconds;
    if (engine::Text* t = label.Get()) t->text = SaveProblem::ShownText();
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
    // The countdown starts on the next update, so the frame that shows the panel takes nothing
    // from its time.
    return;
  }
  // After hiding, `_left` stays at or below zero and `_shown` stays true, so a later problem
  // doesn't reopen the panel.
  if (_left <= 0) return;
  _left -= engine().time().unscaledDeltaTime();
  if (_left <= 0)
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

}  // namespace game
