// One object of a state report, written one member per call. A report sets a hundred or so
// members; as `json[key] = value` each would carry the value's making, assignment and
// clean-up at its own call site. A writer of a member (Object, Append) is done with before the
// next member goes into its parent: the parent's list may move when it grows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

class ReportObject {
 public:
  explicit ReportObject(engine::Json& object) : o_(object) {}

  // A member of the JSON kind the value's own type gives it, as `json[key] = value` would.
  template <class T>
  void Put(const char* key, const T& value) {
    if constexpr (std::is_same_v<T, bool>)
      PutBool(key, value);
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
      PutInt(key, value);
    else if constexpr (std::is_integral_v<T>)
      PutUnsigned(key, value);
    else if constexpr (std::is_same_v<T, float>)
      PutFloat(key, value);
    else if constexpr (std::is_same_v<T, double>)
      PutDouble(key, value);
    else
      PutText(key, std::string_view(value));
  }
  void Put(const char* key, std::nullptr_t);
  void Put(const char* key, engine::Json&& value);
  // [x, y] of a point.
  void Point(const char* key, engine::Vec3 p);
  // A new object or array member (replacing one of the same key).
  ReportObject Object(const char* key);
  engine::Json& Array(const char* key);
  // A new object at the end of `array`.
  static ReportObject Append(engine::Json& array);

 private:
  void PutBool(const char* key, bool value);
  void PutInt(const char* key, std::int64_t value);
  void PutUnsigned(const char* key, std::uint64_t value);
  void PutFloat(const char* key, float value);
  void PutDouble(const char* key, double value);
  void PutText(const char* key, std::string_view value);

  engine::Json& o_;
};

// [x, y] of a point, as a report lists it.
engine::Json ReportPoint(engine::Vec3 p);
