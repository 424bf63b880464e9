// The check's content and its answer line.
#include "board/ReplayCheck.h"

#include "engine/core/Json.h"

// Builds a dealer from content texts and writes a verdict as JSON. Unreadable pieces stop the
// build before the dealer is touched, while an empty layout text leaves the layout at its
// defaults, whose sprite count is still passed to Configure.
bool ReplayCheck::DealerFromContent(const std::string& piecesText, const std::string& layoutText, Dealer& out,
                                    std::string& error) {
  PieceSetData pieces;
  if (!GameContent::ParsePieces(piecesText, "pieces.json", pieces, error)) return false;
  GameLayoutData layout;
  if (!layoutText.empty()) GameContent::ParseLayout(layoutText, "layout.json", layout);
  out.Configure(pieces, static_cast<int>(layout.cellSprites.size()));
  return true;
}

std::string ReplayCheck::VerdictLine(const ReplaySimulator::Verdict& v) {
  engine::Json line = engine::Json::object();
  line["ok"] = v.ok;
  line["score"] = v.score;
  line["recorded"] = v.recorded;
  line["drops"] = v.drops;
  if (!v.ok) line["error"] = v.error;
  return line.dump();
}
