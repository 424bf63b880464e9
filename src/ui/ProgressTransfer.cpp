// The export and import of the whole progress, through the confirmation popup.
#include "ui/ProgressTransfer.h"

#include <optional>

#include "board/GameController.h"
#include "board/ProgressFile.h"
#include "board/RecordText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "ui/PopupController.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {
// The import waiting for its answers; one at a time, a newer offer replaces it.
std::optional<ProgressFile::Staged>& Pending() {
  static std::optional<ProgressFile::Staged> staged;
  return staged;
}

void Forget() { Pending().reset(); }

// Three short lines: the confirmation's box holds no more.
std::string Changes(const ProgressFile::Staged& s) {
  const ProgressSummary &b = s.before, &a = s.after;
  return RecordText::Join({"Best ",          b.best,
                           " to ",           a.best,
                           ", rotators ",    b.rotators,
                           " to ",           a.rotators,
                           "\nGames ",       b.games,
                           " to ",           a.games,
                           ", replays ",     b.replays,
                           " to ",           a.replays,
                           "\nSaved game: ", b.savedGame ? "yes" : "no",
                           " to ",           a.savedGame ? "yes" : "no"});
}

void Apply() {
  if (!Pending()) return;
  const ProgressFile::Staged staged = std::move(*Pending());
  Pending().reset();
  auto* gc = GameController::Instance;
  // The game left on screen must not be saved over the imported one when the scene goes.
  const bool saving = gc && gc->isSavegame;
  if (gc) gc->isSavegame = false;
  std::string why;
  if (!ProgressFile::Apply(staged, &why)) {
    if (gc) gc->isSavegame = saving;
    return ui::Notify("Import failed: " + why);
  }
  Log::Info("progress imported: " + Changes(staged));
  if (Scene* scene = Scene::Current()) Scene::Load(scene->Name());
}

// The first answer closes its popup after this runs, so the second question waits a frame.
Routine AskAgain() {
  co_await WaitNextFrame();
  auto* popups = ui::Popups();
  if (!popups || !Pending()) co_return;
  const ProgressFile::Staged& s = *Pending();
  popups->ShowConfirm(
      "SURE?",
      RecordText::Join({"This lowers your progress:\nbest ", s.before.best, " to ", s.after.best,
                        ", rotators ", s.before.rotators, " to ", s.after.rotators}),
      Apply, Forget);
}

void OnYes() {
  auto* gc = GameController::Instance;
  if (Pending() && !Pending()->Lowers())
    Apply();
  else if (gc)
    gc->GetNode()->StartRoutine(AskAgain());
}
}  // namespace

void ProgressTransfer::Export() {
  ui::Click();
  const std::string where =
      Engine::GetPlatform().ExportText(ProgressFile::kFileName, ProgressFile::Write() + "\n");
  ui::Notify(where.empty() ? "The progress could not be exported" : "Progress exported to\n" + where);
}

void ProgressTransfer::Import() {
  ui::Click();
  Engine::GetPlatform().ImportText(ProgressFile::kFileName, ProgressFile::kMaxText,
                                   [](std::optional<std::string> text, const std::string& why) {
                                     if (!text) return ui::Notify("Nothing imported: " + why);
                                     Offer(*text);
                                   });
}

std::string ProgressTransfer::Offer(const std::string& text) {
  std::string why;
  auto read = ProgressFile::Read(text, &why);
  auto* popups = ui::Popups();
  if (read && !popups) why = "the game is not ready";
  if (!read || !popups) {
    ui::Notify("Import refused: " + why);
    return why;
  }
  Pending() = std::move(read);
  popups->ShowConfirm("IMPORT", Changes(*Pending()), OnYes, Forget);
  return "";
}
