// A small JSON value for what the game ships: content files, the stored settings, the saved
// game and the state report. Objects keep their members in insertion order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class JsonValue;
struct JsonMember;

// Thrown only by the checked accessors (`at`, `get`) and by mutators used on the wrong kind
// of value; parsing and writing never throw. Without exceptions such a misuse is logged and
// the program stops, so text from outside is checked (`is_*`, `contains`, `value`) first.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bounds against hostile text; callers reading stored or downloaded text pass tighter ones.
struct JsonLimits {
  int maxDepth = 64;
  std::size_t maxBytes = std::size_t(16) << 20;
};

class JsonValue {
 public:
  enum class Type : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
  using Array = std::vector<JsonValue>;
  using Object = std::vector<JsonMember>;

  template <bool Const>
  class Iter;
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  JsonValue() noexcept { v_.u = 0; }
  JsonValue(std::nullptr_t) noexcept : JsonValue() {}
  JsonValue(bool b) noexcept : t_(Type::Boolean) { v_.b = b; }
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  JsonValue(T n) noexcept {
    if constexpr (std::is_signed_v<T>) {
      t_ = Type::Integer;
      v_.i = n;
    } else {
      t_ = Type::Unsigned;
      v_.u = n;
    }
  }
  // A float remembers that it is one, so it is written with the digits a float needs.
  JsonValue(float f) noexcept : t_(Type::Float), single_(true) { v_.d = f; }
  JsonValue(double d) noexcept : t_(Type::Float) { v_.d = d; }
  JsonValue(const char* s);
  JsonValue(std::string_view s);
  JsonValue(const std::string& s) : JsonValue(std::string_view(s)) {}
  JsonValue(std::string&& s);
  template <class T>
  JsonValue(const std::vector<T>& list) : JsonValue(array()) {
    a().reserve(list.size());
    for (const T& x : list) a().emplace_back(x);
  }
  // Like a JSON literal: an object when every element is a [string, value] pair, else an array.
  JsonValue(std::initializer_list<JsonValue> init);
  JsonValue(const JsonValue& o);
  JsonValue(JsonValue&& o) noexcept : v_(o.v_), t_(o.t_), single_(o.single_), hint_(o.hint_) {
    o.t_ = Type::Null;
    o.v_.u = 0;
  }
  JsonValue& operator=(const JsonValue& o);
  JsonValue& operator=(JsonValue&& o) noexcept;
  ~JsonValue() { Release(); }

  static JsonValue array(std::initializer_list<JsonValue> init = {});
  static JsonValue object(std::initializer_list<JsonValue> init = {});

  // Parses the whole of `text` (one value, whitespace around it). On failure returns false,
  // leaves `out` null and describes the fault with its line and column in `error`.
  static bool Parse(std::string_view text, JsonValue& out, std::string* error = nullptr,
                    const JsonLimits& limits = {});
  // Compact text, or one member per line indented by `indent` spaces when indent >= 0.
  // Invalid UTF-8 in strings is written as U+FFFD; NaN and infinities as null.
  std::string dump(int indent = -1) const;

  Type type() const noexcept { return t_; }
  const char* type_name() const noexcept;
  bool is_null() const noexcept { return t_ == Type::Null; }
  bool is_boolean() const noexcept { return t_ == Type::Boolean; }
  bool is_number() const noexcept { return t_ == Type::Integer || t_ == Type::Unsigned || t_ == Type::Float; }
  bool is_number_integer() const noexcept { return t_ == Type::Integer || t_ == Type::Unsigned; }
  // An integer that is not negative, whether it was built signed or not.
  bool is_number_unsigned() const noexcept { return t_ == Type::Unsigned || (t_ == Type::Integer && v_.i >= 0); }
  bool is_number_float() const noexcept { return t_ == Type::Float; }
  bool is_string() const noexcept { return t_ == Type::String; }
  bool is_array() const noexcept { return t_ == Type::Array; }
  bool is_object() const noexcept { return t_ == Type::Object; }
  bool is_primitive() const noexcept { return !is_array() && !is_object(); }
  bool is_structured() const noexcept { return is_array() || is_object(); }

  // Null counts 0, a scalar 1, arrays and objects their elements.
  std::size_t size() const noexcept;
  bool empty() const noexcept { return size() == 0; }

  bool contains(std::string_view key) const noexcept { return Find(key) != nullptr; }
  iterator find(std::string_view key);
  const_iterator find(std::string_view key) const;

  // Reading a missing key or index gives null. Writing turns null into an object (by key) or
  // an array (by index, padded with nulls); other kinds throw JsonError.
  const JsonValue& operator[](std::string_view key) const noexcept;
  JsonValue& operator[](std::string_view key);
  template <class I>
    requires std::is_integral_v<I>
  const JsonValue& operator[](I index) const noexcept {
    return Index(ToIndex(index));
  }
  template <class I>
    requires std::is_integral_v<I>
  JsonValue& operator[](I index) {
    return IndexForWrite(ToIndex(index));
  }
  // Checked: a missing key, an index out of range or the wrong kind throws JsonError.
  const JsonValue& at(std::string_view key) const;
  JsonValue& at(std::string_view key);
  const JsonValue& at(std::size_t index) const;
  JsonValue& at(std::size_t index);

  // The member converted to T, or `fallback` when this is no object, the key is missing or the
  // member has another kind. Never throws.
  template <class T>
  T value(std::string_view key, const T& fallback) const {
    const JsonValue* v = Find(key);
    return v && v->Holds<T>() ? v->get<T>() : fallback;
  }
  std::string value(std::string_view key, const char* fallback) const { return value(key, std::string(fallback)); }

  // Numbers convert between one another (saturating, NaN reads as 0) and from booleans;
  // strings and booleans only from their own kind. Anything else throws JsonError.
  template <class T>
  T get() const {
    if constexpr (std::is_same_v<T, bool>) {
      return AsBool();
    } else if constexpr (std::is_integral_v<T>) {
      if constexpr (std::is_signed_v<T>) {
        const std::int64_t n = AsInt64();
        return n < std::int64_t(std::numeric_limits<T>::min())   ? std::numeric_limits<T>::min()
               : n > std::int64_t(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max()
                                                                   : T(n);
      } else {
        const std::uint64_t n = AsUint64();
        return n > std::uint64_t(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max() : T(n);
      }
    } else if constexpr (std::is_same_v<T, float>) {
      return AsFloat();
    } else if constexpr (std::is_floating_point_v<T>) {
      return T(AsDouble());
    } else if constexpr (std::is_same_v<T, std::string>) {
      return AsString();
    } else if constexpr (std::is_same_v<T, JsonValue>) {
      return *this;
    } else {
      T out;
      if (!is_array()) Fail("an array");
      out.reserve(a().size());
      for (const JsonValue& x : a()) out.push_back(x.get<typename T::value_type>());
      return out;
    }
  }
  // Strings by reference; throws JsonError on another kind.
  const std::string& get_string() const;

  // Appends; null turns into an array first, other kinds throw JsonError.
  void push_back(JsonValue v);
  template <class... A>
  JsonValue& emplace_back(A&&... args) {
    push_back(JsonValue(std::forward<A>(args)...));
    return a().back();
  }
  // Removes the member `key` of an object; returns how many were removed (0 or 1).
  std::size_t erase(std::string_view key);
  // Removes element `index` of an array; throws JsonError when out of range.
  void erase(std::size_t index);
  void clear() noexcept;

  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;
  const_iterator cbegin() const;
  const_iterator cend() const;

  // The members of an object as {first: key, second: value} pairs (structured bindings work);
  // empty for any other kind.
  template <class M>
  struct Range {
    M* b;
    M* e;
    M* begin() const { return b; }
    M* end() const { return e; }
  };
  Range<JsonMember> items();
  Range<const JsonMember> items() const;

  // Numbers compare by value across kinds; objects by members regardless of order.
  friend bool operator==(const JsonValue& a, const JsonValue& b) noexcept;

 private:
  friend class JsonReader;
  friend class JsonWriter;
  template <class T>
  bool Holds() const noexcept {
    if constexpr (std::is_same_v<T, bool>) return is_boolean();
    else if constexpr (std::is_arithmetic_v<T>) return is_number();
    else if constexpr (std::is_same_v<T, std::string>) return is_string();
    else if constexpr (std::is_same_v<T, JsonValue>) return true;
    else {
      // A list converts only when every element does.
      if (!is_array()) return false;
      for (const JsonValue& x : a())
        if (!x.Holds<typename T::value_type>()) return false;
      return true;
    }
  }
  template <class I>
  static std::size_t ToIndex(I index) noexcept {
    if constexpr (std::is_signed_v<I>)
      if (index < 0) return std::size_t(-1);
    return std::size_t(index);
  }
  const JsonValue* Find(std::string_view key) const noexcept;
  const JsonValue& Index(std::size_t i) const noexcept;
  JsonValue& IndexForWrite(std::size_t i);
  [[noreturn]] void Fail(const char* wanted) const;
  bool AsBool() const;
  std::int64_t AsInt64() const;
  std::uint64_t AsUint64() const;
  double AsDouble() const;
  float AsFloat() const;
  std::string AsString() const { return get_string(); }
  Array& a() const noexcept { return *v_.a; }
  Object& o() const noexcept { return *v_.o; }
  void Release() noexcept;

  union {
    bool b;
    std::int64_t i;
    std::uint64_t u;
    double d;
    std::string* s;
    Array* a;
    Object* o;
  } v_;
  Type t_ = Type::Null;
  bool single_ = false;  // a Float built from a float
  // For a parsed Float: the true number lies above (+1) or below (-1) the stored double, or
  // 0 when exact. Lets get<float>() round once, as a direct float reader would.
  std::int8_t hint_ = 0;
};

struct JsonMember {
  std::string first;
  JsonValue second;
  const std::string& key() const noexcept { return first; }
  JsonValue& value() noexcept { return second; }
  const JsonValue& value() const noexcept { return second; }
};

// Walks an array's elements or an object's members (yielding their values, with key()); a
// scalar yields itself once, null nothing.
template <bool Const>
class JsonValue::Iter {
 public:
  using V = std::conditional_t<Const, const JsonValue, JsonValue>;
  using M = std::conditional_t<Const, const JsonMember, JsonMember>;
  using value_type = JsonValue;
  using reference = V&;
  using pointer = V*;
  using difference_type = std::ptrdiff_t;
  using iterator_category = std::forward_iterator_tag;

  Iter() = default;
  Iter(V* v, M* m) : v_(v), m_(m) {}
  operator Iter<true>() const
    requires(!Const)
  {
    return {v_, m_};
  }
  V& operator*() const { return m_ ? m_->second : *v_; }
  V* operator->() const { return &**this; }
  V& value() const { return **this; }
  // The member's key; empty for array elements.
  const std::string& key() const;
  Iter& operator++() {
    if (m_) ++m_;
    else ++v_;
    return *this;
  }
  Iter operator++(int) {
    Iter t = *this;
    ++*this;
    return t;
  }
  friend bool operator==(const Iter& a, const Iter& b) { return a.v_ == b.v_ && a.m_ == b.m_; }

 private:
  V* v_ = nullptr;
  M* m_ = nullptr;
};

template <bool Const>
const std::string& JsonValue::Iter<Const>::key() const {
  static const std::string none;
  return m_ ? m_->first : none;
}

inline JsonValue::const_iterator JsonValue::cbegin() const { return begin(); }
inline JsonValue::const_iterator JsonValue::cend() const { return end(); }

}  // namespace engine
