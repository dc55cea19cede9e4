// The members of the "kiv" object, as one table in the order scripts see them
// enumerate: values, accessors and functions, each with the group that decides
// whether it is defined at all.
#ifndef KIV_SCRIPT_MEMBERS_H_
#define KIV_SCRIPT_MEMBERS_H_

#include <v8.h>

#include <cstddef>
#include <cstdint>

namespace kiv {
namespace script {

// The ids and windows worked out once per object, as script integers.
struct Facts {
  int32_t main_process_id = 0;
  int32_t main_window = 0;
  int32_t browser_window = 0;
  int32_t top_window = 0;
};

enum class Group {
  kAlways,
  kNode,  // only when Node.js can be used
  kForm,  // only when form operations are offered to scripts
};

// Exactly one of value, function and getter is set.
struct Member {
  const char* name;
  Group group;
  // A read-only, undeletable value, made when the object is built.
  v8::Local<v8::Value> (*value)(v8::Isolate* isolate, const Facts& facts);
  // A function made from a template of its own.
  v8::FunctionCallback function;
  // A native data property; without a setter, writes are ignored.
  v8::AccessorNameGetterCallback getter;
  v8::AccessorNameSetterCallback setter;
};

// The table, grouped kAlways, kNode, kForm in that order (members.cc checks
// it when it compiles).
const Member* Members(size_t* count);

}  // namespace script
}  // namespace kiv

#endif  // KIV_SCRIPT_MEMBERS_H_
