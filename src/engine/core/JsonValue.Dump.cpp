// JsonValue's writer: compact or indented text, UTF-8 kept as is (ill-formed bytes become
// U+FFFD), control characters escaped, numbers in their shortest exact form.
#include <cmath>

#include "engine/core/JsonNumber.h"
#include "engine/core/JsonUtf8.h"
#include "engine/core/JsonValue.h"

namespace engine {

// Walks a value depth first and appends to one string the caller owns, so nested lists build no
// strings of their own. Value picks the form by type and calls itself for elements at level + 1;
// keys and string values both go through String, and Break separates the entries. A negative
// indent makes Break do nothing, which gives compact text.
class JsonWriter {
 public:
  JsonWriter(std::string& out, int indent) : out_(out), indent_(indent) {}

  void Value(const JsonValue& v, int level) {
    using T = JsonValue::Type;
    char buf[40];
    switch (v.t_) {
      case T::Null: out_ += "null"; break;
      case T::Boolean: out_ += v.v_.b ? "true" : "false"; break;
      case T::Integer: out_.append(buf, json_number::WriteInt(buf, v.v_.i)); break;
      case T::Unsigned: out_.append(buf, json_number::WriteUint(buf, v.v_.u)); break;
      // JSON has no NaN or infinity, so those become null before a number writer sees them.
      // single_ selects the float writer: 0.1f held as a double would otherwise come out as
      // 0.10000000149011612, not 0.1.
      case T::Float:
        if (!std::isfinite(v.v_.d)) out_ += "null";
        else if (v.single_) out_.append(buf, json_number::WriteFloat(buf, float(v.v_.d)));
        else out_.append(buf, json_number::WriteDouble(buf, v.v_.d));
        break;
      case T::String: String(*v.v_.s); break;
      case T::Array: {
        const JsonValue::Array& list = v.a();
        if (list.empty()) {
          out_ += "[]";
          break;
        }
        out_ += '[';
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (i) out_ += ',';
          Break(level + 1);
          Value(list[i], level + 1);
        }
        Break(level);
        out_ += ']';
        break;
      }
      case T::Object: {
        const JsonValue::Object& members = v.o();
        if (members.empty()) {
          out_ += "{}";
          break;
        }
        out_ += '{';
        for (std::size_t i = 0; i < members.size(); ++i) {
          if (i) out_ += ',';
          Break(level + 1);
          String(members[i].first);
          out_ += indent_ >= 0 ? ": " : ":";
          Value(members[i].second, level + 1);
        }
        Break(level);
        out_ += '}';
        break;
      }
    }
  }

  // Plain ASCII is appended in whole runs; only a quote, a backslash, a control byte or a byte
  // from 0x80 up ends a run.
  void String(const std::string& s) {
    static const char kHex[] = "0123456789abcdef";
    out_ += '"';
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end) {
      const char* run = p;
      while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20 &&
             static_cast<unsigned char>(*p) < 0x80)
        ++p;
      out_.append(run, std::size_t(p - run));
      if (p == end) break;
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c >= 0x80) {
        const int len = json_utf8::Sequence(reinterpret_cast<const unsigned char*>(p),
                                            reinterpret_cast<const unsigned char*>(end));
        if (len > 0) out_.append(p, std::size_t(len));
        else json_utf8::AppendReplacement(out_);
        // A negative length counts ill-formed bytes: E2 82 at the end of the string gives -2, so
        // one U+FFFD stands for two skipped bytes.
        p += len > 0 ? len : -len;
        continue;
      }
      ++p;
      out_ += '\\';
      switch (c) {
        case '"': out_ += '"'; break;
        case '\\': out_ += '\\'; break;
        case '\b': out_ += 'b'; break;
        case '\f': out_ += 'f'; break;
        case '\n': out_ += 'n'; break;
        case '\r': out_ += 'r'; break;
        case '\t': out_ += 't'; break;
        default:
          out_ += "u00";
          out_ += kHex[c >> 4];
          out_ += kHex[c & 15];
      }
    }
    out_ += '"';
  }

 private:
  // Indent 0 still breaks lines but adds no spaces; indent 2 at level 3 gives a newline and six
  // spaces.
  void Break(int level) {
    if (indent_ < 0) return;
    out_ += '\n';
    out_.append(std::size_t(level) * std::size_t(indent_), ' ');
  }

  std::string& out_;
  int indent_;
};

std::string JsonValue::dump(int indent) const {
  std::string out;
  JsonWriter(out, indent).Value(*this, 0);
  return out;
}

}  // namespace engine
