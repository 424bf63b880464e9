// JsonValue: construction, access, conversion and comparison.
#include "engine/core/JsonValue.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Shared answer of the read-only lookups that find nothing. Looking up a key or index in it gives
// it again, so chained reads through missing members end in null.
const JsonValue kNull;

bool IsPair(const JsonValue& v) { return v.is_array() && v.size() == 2 && v[0].is_string(); }

// Every checked accessor fails here. Without exceptions (the web) a failure is a bug in our
// own reading code, since outside text is checked before it is read: logged, then the page stops.
[[noreturn]] void Raise(const std::string& message) {
#if __cpp_exceptions
  throw JsonError(message);
#else
  Log::Error(message);
  std::abort();
#endif
}
}  // namespace

JsonValue::JsonValue(const char* s) : JsonValue(std::string_view(s ? s : "")) {}

JsonValue::JsonValue(std::string_view s) : t_(Type::String) { v_.s = new std::string(s); }

JsonValue::JsonValue(std::string&& s) : t_(Type::String) { v_.s = new std::string(std::move(s)); }

// Braces mean an object only when every element is a two-element array starting with a string:
// {{"a", 1}, {"b", 2}} is an object, {1, 2} an array. A list of such pairs meant as an array has
// to go through array().
JsonValue::JsonValue(std::initializer_list<JsonValue> init) {
  bool pairs = true;
  for (const JsonValue& e : init) pairs = pairs && IsPair(e);
  *this = pairs && init.size() > 0 ? object(init) : array(init);
}

// Strings, arrays and objects are cloned in depth, so no two values share storage; the other types
// just copy the union.
JsonValue::JsonValue(const JsonValue& o) : t_(o.t_), single_(o.single_), hint_(o.hint_) {
  switch (t_) {
    case Type::String: v_.s = new std::string(*o.v_.s); break;
    case Type::Array: v_.a = new Array(*o.v_.a); break;
    case Type::Object: v_.o = new Object(*o.v_.o); break;
    default: v_ = o.v_;
  }
}

JsonValue& JsonValue::operator=(const JsonValue& o) {
  // The copy is complete before anything is released, so a failed allocation leaves this value as
  // it was, and o may be one of its own children.
  if (this != &o) *this = JsonValue(o);
  return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& o) noexcept {
  if (this == &o) return *this;
  // `o` may live inside this value (v = v["child"]): take it before releasing.
  auto v = o.v_;
  Type t = o.t_;
  bool single = o.single_;
  std::int8_t hint = o.hint_;
  // o gives up ownership before Release: when o is a child, Release destroys it with the tree, and
  // the storage just taken must survive that.
  o.t_ = Type::Null;
  o.v_.u = 0;
  Release();
  v_ = v;
  t_ = t;
  single_ = single;
  hint_ = hint;
  return *this;
}

void JsonValue::Release() noexcept {
  switch (t_) {
    case Type::String: delete v_.s; break;
    case Type::Array: delete v_.a; break;
    case Type::Object: delete v_.o; break;
    default: break;
  }
  t_ = Type::Null;
  v_.u = 0;
}

// The type stays: strings, arrays and objects become empty, numbers zero and booleans false.
void JsonValue::clear() noexcept {
  switch (t_) {
    case Type::String: v_.s->clear(); break;
    case Type::Array: v_.a->clear(); break;
    case Type::Object: v_.o->clear(); break;
    case Type::Null: break;
    default: v_.u = 0;
  }
}

JsonValue JsonValue::array(std::initializer_list<JsonValue> init) {
  JsonValue v;
  v.t_ = Type::Array;
  v.v_.a = new Array(init);
  return v;
}

JsonValue JsonValue::object(std::initializer_list<JsonValue> init) {
  JsonValue v;
  v.t_ = Type::Object;
  v.v_.o = new Object();
  for (const JsonValue& e : init) {
    if (!IsPair(e)) Raise("JSON object: every element must be a [key, value] pair");
    // Going through operator[] means a repeated key keeps its first place and takes its last
    // value, as in the parser.
    v[e[0].get_string()] = e[1];
  }
  return v;
}

const char* JsonValue::type_name() const noexcept {
  switch (t_) {
    case Type::Null: return "null";
    case Type::Boolean: return "boolean";
    case Type::String: return "string";
    case Type::Array: return "array";
    case Type::Object: return "object";
    default: return "number";
  }
}

std::size_t JsonValue::size() const noexcept {
  switch (t_) {
    case Type::Null: return 0;
    case Type::Array: return a().size();
    case Type::Object: return o().size();
    default: return 1;
  }
}

const JsonValue* JsonValue::Find(std::string_view key) const noexcept {
  if (!is_object()) return nullptr;
  for (const JsonMember& m : o())
    if (m.first == key) return &m.second;
  return nullptr;
}

JsonValue::iterator JsonValue::find(std::string_view key) {
  if (!is_object()) return end();
  for (JsonMember& m : o())
    if (m.first == key) return {nullptr, &m};
  return end();
}

JsonValue::const_iterator JsonValue::find(std::string_view key) const {
  return const_cast<JsonValue*>(this)->find(key);
}

const JsonValue& JsonValue::operator[](std::string_view key) const noexcept {
  const JsonValue* v = Find(key);
  return v ? *v : kNull;
}

// Writing turns null into an object and appends a missing key with a null value. Appending can
// move the members, so don't keep the returned reference across a later insertion.
JsonValue& JsonValue::operator[](std::string_view key) {
  if (is_null()) *this = object();
  if (!is_object()) Fail("an object");
  for (JsonMember& m : o())
    if (m.first == key) return m.second;
  o().push_back(JsonMember{std::string(key), JsonValue()});
  return o().back().second;
}

const JsonValue& JsonValue::Index(std::size_t i) const noexcept {
  return is_array() && i < a().size() ? a()[i] : kNull;
}

JsonValue& JsonValue::IndexForWrite(std::size_t i) {
  if (is_null()) *this = array();
  if (!is_array()) Fail("an array");
  // Has to come before the resize: i + 1 would wrap to 0, empty the array, and leave nothing to
  // index.
  if (i == std::size_t(-1)) Raise("JSON array: negative index");
  // Gaps are filled with nulls: writing index 3 of a one-element array makes its size 4, with
  // nulls at 1 and 2.
  if (i >= a().size()) a().resize(i + 1);
  return a()[i];
}

const JsonValue& JsonValue::at(std::string_view key) const {
  if (!is_object()) Fail("an object");
  const JsonValue* v = Find(key);
  if (!v) Raise("JSON object has no member \"" + std::string(key) + "\"");
  return *v;
}

JsonValue& JsonValue::at(std::string_view key) { return const_cast<JsonValue&>(std::as_const(*this).at(key)); }

const JsonValue& JsonValue::at(std::size_t index) const {
  if (!is_array()) Fail("an array");
  if (index >= a().size())
    Raise("JSON array index " + std::to_string(index) + " is out of range (size " + std::to_string(a().size()) +
          ")");
  return a()[index];
}

JsonValue& JsonValue::at(std::size_t index) { return const_cast<JsonValue&>(std::as_const(*this).at(index)); }

void JsonValue::Fail(const char* wanted) const {
  Raise(std::string("JSON value is ") + type_name() + ", not " + wanted);
}

bool JsonValue::AsBool() const {
  if (!is_boolean()) Fail("a boolean");
  return v_.b;
}

// Out-of-range values clamp to the nearest limit and fractions are cut off, so 3.9 gives 3.
// Converting NaN or an out-of-range double is undefined in C++, hence the tests first. The upper
// bound is 2^63 because INT64_MAX has no exact double; -2^63 does fit and is converted normally.
std::int64_t JsonValue::AsInt64() const {
  switch (t_) {
    case Type::Integer: return v_.i;
    case Type::Unsigned: return v_.u > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(v_.u);
    case Type::Boolean: return v_.b;
    case Type::Float:
      if (std::isnan(v_.d)) return 0;
      if (v_.d >= 0x1p63) return INT64_MAX;
      if (v_.d < -0x1p63) return INT64_MIN;
      return std::int64_t(v_.d);
    default: Fail("a number");
  }
}

std::uint64_t JsonValue::AsUint64() const {
  switch (t_) {
    case Type::Integer: return v_.i < 0 ? 0 : std::uint64_t(v_.i);
    case Type::Unsigned: return v_.u;
    case Type::Boolean: return v_.b;
    case Type::Float:
      // Negated on purpose: NaN fails every comparison, so it lands here along with zero and the
      // negatives.
      if (!(v_.d > 0)) return 0;
      if (v_.d >= 0x1p64) return UINT64_MAX;
      return std::uint64_t(v_.d);
    default: Fail("a number");
  }
}

double JsonValue::AsDouble() const {
  switch (t_) {
    case Type::Integer: return double(v_.i);
    case Type::Unsigned: return double(v_.u);
    case Type::Boolean: return v_.b;
    case Type::Float: return v_.d;
    default: Fail("a number");
  }
}

// Integers convert straight to float, since a detour through double could round twice. hint_
// prevents the same double rounding for parsed decimals. Booleans and type errors are left to
// AsDouble.
float JsonValue::AsFloat() const {
  switch (t_) {
    case Type::Integer: return float(v_.i);
    case Type::Unsigned: return float(v_.u);
    case Type::Float: return json_number::ToFloat(v_.d, hint_);
    default: return float(AsDouble());
  }
}

const std::string& JsonValue::get_string() const {
  if (!is_string()) Fail("a string");
  return *v_.s;
}

// Taken by value, so appending one of the array's own elements still works when the array has to
// grow.
void JsonValue::push_back(JsonValue v) {
  if (is_null()) *this = array();
  if (!is_array()) Fail("an array");
  a().push_back(std::move(v));
}

std::size_t JsonValue::erase(std::string_view key) {
  if (!is_object()) Fail("an object");
  for (auto it = o().begin(); it != o().end(); ++it)
    if (it->first == key) {
      o().erase(it);
      return 1;
    }
  return 0;
}

void JsonValue::erase(std::size_t index) {
  // Called only for its checks; a wrong type or index fails here before anything is erased.
  at(index);
  a().erase(a().begin() + std::ptrdiff_t(index));
}

// An iterator carries two pointers: the first walks array elements or a lone value, the second
// object members. A scalar is a range of one holding itself, in step with size().
JsonValue::iterator JsonValue::begin() {
  switch (t_) {
    case Type::Null: return {};
    case Type::Array: return {a().data(), nullptr};
    case Type::Object: return o().empty() ? iterator() : iterator(nullptr, o().data());
    default: return {this, nullptr};
  }
}

JsonValue::iterator JsonValue::end() {
  switch (t_) {
    case Type::Null: return {};
    case Type::Array: return {a().data() + a().size(), nullptr};
    case Type::Object: return o().empty() ? iterator() : iterator(nullptr, o().data() + o().size());
    default: return {this + 1, nullptr};
  }
}

JsonValue::const_iterator JsonValue::begin() const { return const_cast<JsonValue*>(this)->begin(); }
JsonValue::const_iterator JsonValue::end() const { return const_cast<JsonValue*>(this)->end(); }

JsonValue::Range<JsonMember> JsonValue::items() {
  if (!is_object()) return {nullptr, nullptr};
  return {o().data(), o().data() + o().size()};
}

JsonValue::Range<const JsonMember> JsonValue::items() const {
  auto r = const_cast<JsonValue*>(this)->items();
  return {r.b, r.e};
}

bool operator==(const JsonValue& a, const JsonValue& b) noexcept {
  using T = JsonValue::Type;
  if (a.is_number() && b.is_number()) {
    // One Float makes both sides doubles, so large integers can match a neighbour:
    // 9007199254740993 equals 9007199254740992.0.
    if (a.t_ == T::Float || b.t_ == T::Float) return a.AsDouble() == b.AsDouble();
    // The 64 bits are compared directly, so signs must agree too: -1 and 18446744073709551615 have
    // the same bits but are not equal.
    const bool an = a.t_ == T::Integer && a.v_.i < 0, bn = b.t_ == T::Integer && b.v_.i < 0;
    return an == bn && a.v_.u == b.v_.u;
  }
  if (a.t_ != b.t_) return false;
  switch (a.t_) {
    case T::Null: return true;
    case T::Boolean: return a.v_.b == b.v_.b;
    case T::String: return *a.v_.s == *b.v_.s;
    case T::Array: return a.a() == b.a();
    case T::Object:
      if (a.o().size() != b.o().size()) return false;
      // Member order doesn't count: with equal sizes and no repeated keys, finding each member of
      // a in b is enough.
      for (const JsonMember& m : a.o()) {
        const JsonValue* other = b.Find(m.first);
        if (!other || !(*other == m.second)) return false;
      }
      return true;
    default: return false;
  }
}

}  // namespace engine
