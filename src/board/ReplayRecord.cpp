// The record's text: "BPR1.content.seed.score.board.F|P.moves.check", the moves packed as
// varints in base64url and the check an FNV-1a of all before it, so a typo or an edit shows.
#include "board/ReplayRecord.h"

#include "board/RecordText.h"

namespace {
// Turns a record into a line of text and back. Write lays out the fields, packs the moves and
// closes with a hash of everything before it. Read tests from the outside in: size, tag, number of
// fields, hash, then each field, with the moves last. Packing and unpacking must keep the same
// alphabet, arithmetic and field order, or records already written can no longer be read.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

bool ParseCount(std::string_view s, int& out) {
  // Nine digits reach 999999999 at most, which fits an int, so the sum below cannot overflow.
  if (s.empty() || s.size() > 9) return false;
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

// One move as one number: ((frame step * 3 + slot) * 4 + turns) * 65 + cell (64: a turn only).
std::uint64_t Pack(const ReplayMove& m, std::uint32_t step) {
  // Slot must stay below 3, turns below 4 and cell below 65, or one part spills into the next.
  // Step 10, slot 2, one turn, cell 5 gives ((10 * 3 + 2) * 4 + 1) * 65 + 5 = 8390.
  const int cell = m.cell < 0 ? 64 : m.cell;
  return ((static_cast<std::uint64_t>(step) * 3 + static_cast<std::uint64_t>(m.slot)) * 4 +
          static_cast<std::uint64_t>(m.turns)) *
             65 +
         static_cast<std::uint64_t>(cell);
}

void PackMoves(const std::vector<ReplayMove>& moves, std::string& out) {
  std::string bytes;
  std::uint32_t last = 0;
  for (const ReplayMove& m : moves) {
    // Only the distance to the previous move is stored, which keeps the numbers short. Frames must
    // not go down from move to move, as the unsigned difference would wrap.
    std::uint64_t v = Pack(m, m.frame - last);
    last = m.frame;
    do {
      // Seven bits a byte, lowest first, the high bit saying that more follow: 8390 becomes C6 41.
      unsigned char b = v & 0x7F;
      v >>= 7;
      bytes.push_back(static_cast<char>(v ? b | 0x80 : b));
    } while (v);
  }
  std::uint32_t acc = 0;
  int bits = 0;
  for (unsigned char b : bytes) {
    // Bits shifted out at the top were written already; at most 12 are waiting at a time.
    acc = acc << 8 | b;
    bits += 8;
    while (bits >= 6) out.push_back(kAlphabet[(acc >> (bits -= 6)) & 63]);
  }
  // The rest is filled with zero bits on the right, without padding characters: C6 41 becomes
  // "xkE".
  if (bits) out.push_back(kAlphabet[(acc << (6 - bits)) & 63]);
}

bool UnpackMoves(std::string_view text, std::vector<ReplayMove>& moves, std::string& why) {
  std::string bytes;
  std::uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    int d = c >= 'A' && c <= 'Z'   ? c - 'A'
            : c >= 'a' && c <= 'z' ? c - 'a' + 26
            : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '-'             ? 62
            : c == '_'             ? 63
                                   : -1;
    if (d < 0) return why = "malformed: the moves hold a character that is not base64url", false;
    acc = acc << 6 | static_cast<std::uint32_t>(d);
    bits += 6;
    // Up to 7 bits can be left at the end and are dropped; for "xkE" they are the two filling
    // zeros.
    if (bits >= 8) bytes.push_back(static_cast<char>((acc >> (bits -= 8)) & 0xFF));
  }
  std::uint64_t frame = 0;
  for (size_t i = 0; i < bytes.size();) {
    std::uint64_t v = 0;
    int shift = 0;
    for (;;) {
      if (i >= bytes.size()) return why = "truncated: the last move stops in the middle", false;
      unsigned char b = static_cast<unsigned char>(bytes[i++]);
      // Nine bytes carry 63 bits, so a tenth is refused before its shift could pass the width of
      // v.
      if (shift > 56) return why = "malformed: a move's number is too long", false;
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      shift += 7;
      if (!(b & 0x80)) break;
    }
    if (moves.size() >= ReplayRecord::kMaxMoves)
      return why = "oversized: more moves than a record holds", false;
    ReplayMove m;
    // The parts come off in the reverse order of Pack: 8390 gives cell 5, then 129 gives one turn,
    // then 32 gives slot 2 and step 10.
    m.cell = static_cast<int>(v % 65);
    if (m.cell == 64) m.cell = -1;
    v /= 65;
    m.turns = static_cast<int>(v % 4);
    v /= 4;
    m.slot = static_cast<int>(v % 3);
    // Summed in 64 bits, so a total beyond 32 bits is seen by the test instead of wrapping.
    frame += v / 3;
    if (frame > 0xFFFFFFFFull)
      return why = "malformed: the moves run past the last frame a record can hold", false;
    m.frame = static_cast<std::uint32_t>(frame);
    moves.push_back(m);
  }
  return true;
}
}  // namespace

int ReplayRecord::Drops() const {
  int n = 0;
  for (const auto& m : moves) n += m.cell >= 0;
  return n;
}

std::string ReplayRecord::Write() const {
  std::string out = "BPR1.";
  RecordText::AppendHex(out, content, 8);
  out += '.';
  RecordText::AppendHex(out, seed, 16);
  RecordText::Append(out, {".", score, "."});
  RecordText::AppendHex(out, board, 16);
  out += finished ? ".F." : ".P.";
  PackMoves(moves, out);
  // Hashed before the last dot is added; Read leaves out the same part.
  const std::uint32_t check = RecordText::Fnv1a(out);
  out += '.';
  RecordText::AppendHex(out, check, 8);
  return out;
}

std::optional<ReplayRecord> ReplayRecord::Read(const std::string& raw, std::string* why) {
  std::string local;
  std::string& w = why ? *why : local;
  auto fail = [&w](const char* reason) {
    w = reason;
    return std::nullopt;
  };
  if (raw.size() > kMaxText) return fail("oversized: a record holds at most 48 KB");
  // A copied line may carry its line end or spaces around it.
  const std::string_view text = RecordText::Trim(raw);
  if (text.empty()) return fail("malformed: the record is empty");
  std::string_view f[8];
  size_t count = 0;
  // count ends as the number of dots, so a whole record gives 7. Fields past the eighth are
  // counted but not stored.
  for (size_t start = 0;; ++count) {
    const size_t dot = text.find('.', start);
    if (count < 8) f[count] = text.substr(start, dot - start);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (f[0] != "BPR1") return fail("malformed: not a game record (it does not start with BPR1.)");
  if (count < 7) return fail("truncated: fields are missing");
  if (count > 7) return fail("malformed: more fields than a record has");
  std::uint64_t check = 0;
  if (!RecordText::ParseHex(f[7], 8, check))
    return fail(f[7].size() < 8 ? "truncated: the check is cut short"
                                : "malformed: the check is not 8 hex digits");
  // The 9 characters left out are the last dot and the 8 digits, whose length was tested just
  // above.
  if (RecordText::Fnv1a(text.substr(0, text.size() - 9)) != check)
    return fail("tampered: the check does not match the record");
  ReplayRecord r;
  std::uint64_t content = 0;
  if (!RecordText::ParseHex(f[1], 8, content))
    return fail("malformed: the content version is not 8 hex digits");
  r.content = static_cast<std::uint32_t>(content);
  if (!RecordText::ParseHex(f[2], 16, r.seed)) return fail("malformed: the seed is not 16 hex digits");
  if (!ParseCount(f[3], r.score)) return fail("malformed: the score is not a number of at most 9 digits");
  if (!RecordText::ParseHex(f[4], 16, r.board)) return fail("malformed: the board is not 16 hex digits");
  if (f[5] != "F" && f[5] != "P") return fail("malformed: the end mark is neither F nor P");
  r.finished = f[5] == "F";
  // UnpackMoves writes its own reason into w. An empty field is a record without moves.
  if (!UnpackMoves(f[6], r.moves, w)) return std::nullopt;
  return r;
}
