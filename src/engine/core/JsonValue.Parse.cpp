// JsonValue's reader: strict JSON, bounded in depth and size, never throwing. Ill-formed
// UTF-8 and lone surrogates in strings become U+FFFD; a repeated key keeps its first place
// and its last value.
#include <utility>
#include <cstring>
#include <iterator>
#include <new>

#include "engine/core/HeapSort.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/JsonUtf8.h"
#include "engine/core/JsonValue.h"

namespace engine {

// Recursive descent over raw pointers into the text, which must outlive the reader. Document
// handles what surrounds the single value, Value dispatches on the first byte, and each routine
// leaves p_ just past what it read. Failure travels up as false: Fail records the message and
// callers return at once, without restoring depth_ or the two stacks, so a reader serves for one
// document.
class JsonReader {
 public:
  JsonReader(std::string_view text, const JsonLimits& limits)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), maxDepth_(limits.maxDepth) {}

  bool Document(JsonValue& out) {
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    SkipSpace();
    if (p_ == end_) return Fail(begin_ == end_ ? "empty text" : "no value, only whitespace");
    if (!Value(out)) return false;
    SkipSpace();
    return p_ == end_ || Fail("unexpected text after the value");
  }

  std::string error;

 private:
  static constexpr std::size_t kCheckedMembers = 16;  // beyond, repeats are resolved at '}'

  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // Position is worked out only on failure, by rescanning from the start, so p_ must already stand
  // at the offending byte. Columns count bytes from 1.
  bool Fail(const char* what) {
    int line = 1;
    const char* lineStart = begin_;
    for (const char* q = begin_; q < p_; ++q)
      if (*q == '\n') {
        ++line;
        lineStart = q + 1;
      }
    error = "line " + std::to_string(line) + ", column " + std::to_string(p_ - lineStart + 1) + ": " + what;
    return false;
  }

  // Does not look past the word: "truex" passes here and fails in the caller, which finds x where
  // a separator or the end should be.
  bool Literal(const char* word, std::size_t len) {
    if (std::size_t(end_ - p_) < len || std::memcmp(p_, word, len) != 0) return Fail("unexpected character");
    p_ += len;
    return true;
  }

  bool Value(JsonValue& out) {
    if (p_ == end_) return Fail("unexpected end of text");
    switch (*p_) {
      case '{': return ObjectValue(out);
      case '[': return ArrayValue(out);
      case '"': {
        // The value gets an empty string first and String fills it in place, so the text needs no
        // second copy.
        out = std::string();
        return String(*out.v_.s);
      }
      case 't':
        out = true;
        return Literal("true", 4);
      case 'f':
        out = false;
        return Literal("false", 5);
      case 'n':
        out = nullptr;
        return Literal("null", 4);
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return NumberValue(out);
        return Fail("unexpected character");
    }
  }

  bool NumberValue(JsonValue& out) {
    json_number::Number n;
    const char* stop = json_number::Scan(p_, end_, n);
    switch (n.kind) {
      case json_number::Number::Integer: out = n.i; break;
      case json_number::Number::Unsigned: out = n.u; break;
      case json_number::Number::Float:
        out = n.d;
        // Has to follow the assignment, which overwrites the hint as well. AsFloat needs it to
        // round a halfway double the right way.
        out.hint_ = n.hint;
        break;
      case json_number::Number::OutOfRange: return Fail("number out of range");
      // Moving p_ makes the error point at the offending character; an out-of-range number is
      // reported at its first character instead.
      default: p_ = stop; return Fail("malformed number");
    }
    p_ = stop;
    return true;
  }

  // The limit also bounds the recursion through Value, and so the call stack. With maxDepth 2,
  // [[1]] passes and [[[1]]] fails at the third bracket. CloseArray and CloseObject give the level
  // back.
  bool Enter() {
    if (++depth_ > maxDepth_) return Fail("nested too deeply");
    ++p_;
    SkipSpace();
    return true;
  }

  // The elements of every open array and object wait on one stack each and move into a
  // list of their exact size when it closes: one allocation per list, none to grow it.
  bool ArrayValue(JsonValue& out) {
    if (!Enter()) return false;
    // Entries from base up belong to this array. In [1,[2,3]] the inner array starts at base 1,
    // pushes 2 and 3, and takes just those two off when it closes.
    const std::size_t base = values_.size();
    if (p_ < end_ && *p_ == ']') return CloseArray(out, base);
    for (;;) {
      // Read into a local: reading a nested list may move the stack.
      JsonValue v;
      if (!Value(v)) return false;
      values_.push_back(std::move(v));
      SkipSpace();
      if (p_ < end_ && *p_ == ',') {
        // A value must follow the comma, so [1,] fails in Value at the bracket.
        ++p_;
        SkipSpace();
        continue;
      }
      if (p_ < end_ && *p_ == ']') return CloseArray(out, base);
      return Fail("expected ',' or ']'");
    }
  }

  bool CloseArray(JsonValue& out, std::size_t base) {
    auto* list = new JsonValue::Array(std::make_move_iterator(values_.begin() + std::ptrdiff_t(base)),
                                      std::make_move_iterator(values_.end()));
    // Drops the moved-from entries but keeps the stack's capacity for the lists that follow.
    values_.resize(base);
    out = JsonValue();
    out.t_ = JsonValue::Type::Array;
    out.v_.a = list;
    ++p_;
    --depth_;
    return true;
  }

  bool ObjectValue(JsonValue& out) {
    if (!Enter()) return false;
    const std::size_t base = members_.size();
    if (p_ < end_ && *p_ == '}') return CloseObject(out, base);
    for (;;) {
      // Checked again after each comma, which is what rejects {"a":1,}.
      if (p_ == end_ || *p_ != '"') return Fail("expected a key string");
      std::string key;
      if (!String(key)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return Fail("expected ':'");
      ++p_;
      SkipSpace();
      JsonValue v;
      if (!Value(v)) return false;
      // The search waits until the value is read: a nested object pushes onto members_ and may
      // move it, which would leave slot dangling.
      JsonValue* slot = nullptr;
      // The 17th member is still compared with the 16 before it; later ones are pushed unchecked,
      // so a longer list can hold repeats until CloseObject.
      if (members_.size() - base <= kCheckedMembers)
        for (std::size_t i = base; i < members_.size() && !slot; ++i)
          if (members_[i].first == key) slot = &members_[i].second;
      if (slot)
        *slot = std::move(v);
      else
        members_.push_back(JsonMember{std::move(key), std::move(v)});
      SkipSpace();
      if (p_ < end_ && *p_ == ',') {
        ++p_;
        SkipSpace();
        continue;
      }
      if (p_ < end_ && *p_ == '}') return CloseObject(out, base);
      return Fail("expected ',' or '}'");
    }
  }

  bool CloseObject(JsonValue& out, std::size_t base) {
    auto* members = new JsonValue::Object(std::make_move_iterator(members_.begin() + std::ptrdiff_t(base)),
                                          std::make_move_iterator(members_.end()));
    members_.resize(base);
    out = JsonValue();
    out.t_ = JsonValue::Type::Object;
    out.v_.o = members;
    // out already owns the list, so it is freed even if Dedupe runs out of memory. Shorter lists
    // had each key checked on the way in.
    if (members->size() > kCheckedMembers) Dedupe(*members);
    ++p_;
    --depth_;
    return true;
  }

  // For large objects: one sort finds repeats; the first keeps its place, the last its value.
  static void Dedupe(JsonValue::Object& members) {
    const std::size_t n = members.size();
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = std::uint32_t(i);
    // Equal keys are ordered by original index, so a group of repeats runs from first to last
    // without needing a stable sort.
    auto before = [&](std::uint32_t a, std::uint32_t b) {
      const int c = members[a].first.compare(members[b].first);
      return c < 0 || (c == 0 && a < b);
    };
    HeapSort(order, before);            // n log n however hostile the keys
    std::vector<std::uint8_t> gone(n);  // a byte each: no bit-vector code in the web build
    bool any = false;
    // Each pass handles one group of equal keys. For keys a, b, a the order is 0, 2, 1: entry 2 is
    // marked gone and its value moves into entry 0. Repeats in the middle of a group are dropped
    // with their values.
    for (std::size_t i = 0; i < n;) {
      std::size_t j = i;
      while (j + 1 < n && members[order[j + 1]].first == members[order[i]].first) gone[order[++j]] = true;
      if (j > i) {
        any = true;
        members[order[i]].second = std::move(members[order[j]].second);
      }
      i = j + 1;
    }
    if (!any) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (!gone[i]) {
        // Survivors slide down in their original order; the test avoids moving a member onto
        // itself.
        if (kept != i) members[kept] = std::move(members[i]);
        ++kept;
      }
    members.resize(kept);
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u" at p_; -1 when malformed.
  int Hex4() {
    if (end_ - p_ < 4) return -1;
    int v = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = Hex(p_[i]);
      if (h < 0) return -1;
      v = v * 16 + h;
    }
    // Only a complete escape moves p_, so the error for a malformed one points at its first digit.
    p_ += 4;
    return v;
  }

  // p_ at the opening quote.
  bool String(std::string& out) {
    ++p_;
    for (;;) {
      const char* run = p_;
      while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
             static_cast<unsigned char>(*p_) < 0x80)
        ++p_;
      out.append(run, std::size_t(p_ - run));
      if (p_ == end_) return Fail("unterminated string");
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20) return Fail("control character in a string");
      if (c >= 0x80) {
        const int len = json_utf8::Sequence(reinterpret_cast<const unsigned char*>(p_),
                                            reinterpret_cast<const unsigned char*>(end_));
        if (len > 0) out.append(p_, std::size_t(len));
        else json_utf8::AppendReplacement(out);
        p_ += len > 0 ? len : -len;
        continue;
      }
      // A backslash.
      if (++p_ == end_) return Fail("unterminated string");
      const char e = *p_++;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          int cp = Hex4();
          if (cp < 0) return Fail("malformed \\u escape");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate counts only with a low one right after it.
            const char* back = p_;
            int low = -1;
            if (end_ - p_ >= 2 && p_[0] == '\\' && p_[1] == 'u') {
              p_ += 2;
              low = Hex4();
            }
            if (low >= 0xDC00 && low <= 0xDFFF) {
              // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
              // 0x1F600.
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else {
              p_ = back;
              cp = -1;
            }
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = -1;
          }
          if (cp < 0) json_utf8::AppendReplacement(out);
          else json_utf8::AppendCodePoint(out, unsigned(cp));
          break;
        }
        // Steps back so the error's column is that of the character after the backslash.
        default: --p_; return Fail("unknown escape in a string");
      }
    }
  }

  std::vector<JsonValue> values_;
  std::vector<JsonMember> members_;
  const char* begin_;
  const char* p_;
  const char* end_;
  int depth_ = 0;
  int maxDepth_;
};

bool JsonValue::Parse(std::string_view text, JsonValue& out, std::string* error, const JsonLimits& limits) {
  out = nullptr;
  if (text.size() > limits.maxBytes) {
    if (error) *error = "text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                        std::to_string(limits.maxBytes);
    return false;
  }
  JsonReader reader(text, limits);
  // Parsing fills a local, so on failure out stays null and never holds half a document.
  JsonValue doc;
#if __cpp_exceptions
  // Size and depth are bounded; this is for a device short of memory. Without exceptions
  // running out of memory stops the program anyway.
  try {
#endif
    if (!reader.Document(doc)) {
      if (error) *error = reader.error;
      return false;
    }
#if __cpp_exceptions
  } catch (const std::bad_alloc&) {
    if (error) *error = "out of memory";
    return false;
  }
#endif
  out = std::move(doc);
  return true;
}

}  // namespace engine
