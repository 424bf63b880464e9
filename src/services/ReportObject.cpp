/*
 * Writes members into a JSON object the caller owns: a ReportObject holds only a reference, so
 * that object must outlive it. The header's Put template picks a typed call here from the value's
 * static type. Object and Append first place an empty object in its parent, then return a writer
 * bound to that place, so nested members land straight in the report.
 */
#include "services/ReportObject.h"

using engine::Json;

// Out of line on purpose: the point of these is one call per member at the call site.
#define BP_REPORT_OUT_OF_LINE __attribute__((noinline))

BP_REPORT_OUT_OF_LINE void ReportObject::PutBool(const char* key, bool value) { o_[key] = value; }
BP_REPORT_OUT_OF_LINE void ReportObject::PutInt(const char* key, std::int64_t value) { o_[key] = value; }
// Apart from PutInt so that a value above 9223372036854775807 does not turn negative.
BP_REPORT_OUT_OF_LINE void ReportObject::PutUnsigned(const char* key, std::uint64_t value) {
  o_[key] = value;
}
BP_REPORT_OUT_OF_LINE void ReportObject::PutFloat(const char* key, float value) { o_[key] = value; }
BP_REPORT_OUT_OF_LINE void ReportObject::PutDouble(const char* key, double value) { o_[key] = value; }
BP_REPORT_OUT_OF_LINE void ReportObject::PutText(const char* key, std::string_view value) { o_[key] = value; }
BP_REPORT_OUT_OF_LINE void ReportObject::Put(const char* key, std::nullptr_t) { o_[key] = nullptr; }
BP_REPORT_OUT_OF_LINE void ReportObject::Put(const char* key, Json&& value) { o_[key] = std::move(value); }
BP_REPORT_OUT_OF_LINE void ReportObject::Point(const char* key, engine::Vec3 p) { o_[key] = ReportPoint(p); }

BP_REPORT_OUT_OF_LINE ReportObject ReportObject::Object(const char* key) {
  Json& member = o_[key];
  member = Json::object();
  return ReportObject(member);
}

BP_REPORT_OUT_OF_LINE Json& ReportObject::Array(const char* key) {
  // The reference points into the parent, so fill the array before adding another member there.
  Json& member = o_[key];
  member = Json::array();
  return member;
}

BP_REPORT_OUT_OF_LINE ReportObject ReportObject::Append(Json& array) {
  array.push_back(Json::object());
  return ReportObject(array[array.size() - 1]);
}

BP_REPORT_OUT_OF_LINE Json ReportPoint(engine::Vec3 p) { return Json::array({p.x, p.y}); }
