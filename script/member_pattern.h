// The member pattern: how a native member of the "kiv" object turns one script
// call, read or assignment into one form operation. Each member is an
// instantiation of Function, Getter or Setter below, spelled as one line of the
// member table (members.cc); the checks, the handle reads and the conversions
// live here once.
//
// Members never throw into script. A failed argument check sets the member's
// fallback result before any handle is read; so do, after the reads, a handle
// or an argument that does not convert and a window of another process than
// the host's (MayActOn), and nothing is called. A handle
// property whose read throws (a receiver with a throwing getter, say) ends the
// member with that exception pending and without calling the operation, since
// the operation must never run on a handle that was not read.
#ifndef KIV_SCRIPT_MEMBER_PATTERN_H_
#define KIV_SCRIPT_MEMBER_PATTERN_H_

#include <v8.h>
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "include/kiv.h"
#include "script/text.h"
#include "script/v8_versions.h"

namespace kiv {
namespace script {

// ---------------------------------------------------------------------------
// Handles. In script a window handle is its 32 bits as a signed integer, so
// it survives the round trip on both word sizes.

inline HWND WindowFromInt32(int32_t value) { return reinterpret_cast<HWND>(static_cast<intptr_t>(value)); }

inline int32_t Int32FromWindow(HWND window) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(window)); }

// Names are ASCII, so they are made from Latin-1 without UTF-8 decoding.
inline v8::Local<v8::String> InternalizedName(v8::Isolate* isolate, const char* name) {
  return v8::String::NewFromOneByte(isolate, reinterpret_cast<const uint8_t*>(name), v8::NewStringType::kInternalized)
      .ToLocalChecked();
}

// The property names members use on every call: the receiver's handle
// properties through which they find their windows, and the fields of their
// result objects.
enum Name : int {
  kTopWindowHandle,
  kBrowserWindowHandle,
  kRendererWindowHandle,
  kWidth,
  kHeight,
  kX,
  kY,
  kLeft,
  kTop,
  kRight,
  kBottom,
  kNameCount,
};
inline constexpr const char* kNameTexts[kNameCount] = {
    "topWindowHandle",
    "browserWindowHandle",
    "rendererWindowHandle",
    "width",
    "height",
    "x",
    "y",
    "left",
    "top",
    "right",
    "bottom",
};

// What every member of one object is given as its data, made once by
// SetupKivObject: the main process id it found, the names above internalized
// and the context's Object.prototype, which result objects get. They sit in
// the internal fields of an object that only V8 holds for the members, out of
// the page's reach; it holds no handle to the kiv object, its functions or
// results, and belongs to that one object.
class MemberData {
 public:
  static v8::MaybeLocal<v8::Object> Make(v8::Isolate* isolate, v8::Local<v8::Context> context, int32_t main_process) {
    v8::Local<v8::ObjectTemplate> data_template = v8::ObjectTemplate::New(isolate);
    data_template->SetInternalFieldCount(kFieldCount);
    v8::Local<v8::Object> data;
    if (!data_template->NewInstance(context).ToLocal(&data)) return {};
    data->SetInternalField(kMainProcessField, v8::Integer::New(isolate, main_process));
    data->SetInternalField(kObjectPrototypeField, PrototypeOf(v8::Object::New(isolate)));
    for (int name = 0; name < kNameCount; ++name) {
      data->SetInternalField(kFirstNameField + name, InternalizedName(isolate, kNameTexts[name]));
    }
    return data;
  }

  // The data of a member's callback, which is always what Make made.
  template <typename Info>
  explicit MemberData(const Info& info) : fields_(info.Data().template As<v8::Object>()) {}

  // 0 in single-process mode.
  DWORD main_process() const { return static_cast<DWORD>(Field(kMainProcessField).template As<v8::Int32>()->Value()); }
  v8::Local<v8::String> name(Name which) const { return Field(kFirstNameField + which).template As<v8::String>(); }
  v8::Local<v8::Value> object_prototype() const { return Field(kObjectPrototypeField); }

 private:
  static constexpr int kMainProcessField = 0;
  static constexpr int kObjectPrototypeField = 1;
  static constexpr int kFirstNameField = 2;
  static constexpr int kFieldCount = kFirstNameField + kNameCount;

  v8::Local<v8::Value> Field(int index) const { return fields_->GetInternalField(index).template As<v8::Value>(); }

  v8::Local<v8::Object> fields_;
};

// ToInt32 for the members' own conversions (handles, the transparency value),
// which must not raise the engine's conversion errors as their own. A Symbol or
// a BigInt does not convert to a number and gives 0. An object runs its own
// conversion (valueOf, toString, Symbol.toPrimitive, a proxy's traps); when
// that throws or ends in something that does not convert, the result is false,
// nothing may be called with the value, and the exception is dropped. A
// termination is not dropped: the TryCatch cannot cancel one, and the isolate
// stays terminating once it is gone. (Rethrowing it would be wrong: V8 keeps a
// termination in a TryCatch as null, and a rethrow turns it into an ordinary
// `throw null` that the page can catch and go on.)
inline bool ToInt32(v8::Isolate* isolate, v8::Local<v8::Context> context, v8::Local<v8::Value> value, int32_t* out) {
  if (value->IsInt32()) {
    *out = value.As<v8::Int32>()->Value();
    return true;
  }
  if (value->IsSymbol() || value->IsBigInt()) {
    *out = 0;
    return true;
  }
  v8::TryCatch try_catch(isolate);
  return value->Int32Value(context).To(out);
}

// An ordinary property read (own properties, the prototype chain and accessors
// all take part) converted with ToInt32. False when the read threw (its
// exception stands) or the value could not be converted.
inline bool ReadWindow(v8::Isolate* isolate, v8::Local<v8::Context> context, v8::Local<v8::Object> receiver,
                       v8::Local<v8::String> name, HWND* window) {
  v8::Local<v8::Value> value;
  int32_t number = 0;
  if (!receiver->Get(context, name).ToLocal(&value) || !ToInt32(isolate, context, value, &number)) {
    return false;
  }
  *window = WindowFromInt32(number);
  return true;
}

// Whose windows a page may act on. A handle in script is whatever number the
// page chooses, so a member acts on a window only when it belongs to the
// page's own process or to the main process its object found. The main
// process is in the member's data (MemberData), which V8 keeps out of the
// page's reach; the receiver's "ppid" is the page's to change and proves
// nothing. One window query per handle, no process snapshot.

// What a member refused or passed on, told to a development host
// (SetRefusalObserver): what starts with "refused" or "passed on". Only such
// a call reads the observer, so the members pay nothing for it otherwise.
extern RefusalObserver refusal_observer;  // kiv_object.cc
inline void Observe(const char* what) {
  if (refusal_observer != nullptr) refusal_observer(what);
}

// False for a window of any other process. A handle that names no window (0,
// a form that is gone) passes, and a development host is told: no operation
// can act on it, and the exported operations take the broadcast handles for
// none either.
inline bool MayActOn(HWND window, DWORD main_process) {
  // A process keeps its id for its whole life.
  static const DWORD self = GetCurrentProcessId();
  DWORD process = 0;
  if (GetWindowThreadProcessId(window, &process) == 0) {
    Observe("passed on a handle that names no window");
    return true;
  }
  return process == self || (main_process != 0 && process == main_process);
}

// The handle properties a member reads from its receiver, in the order it
// reads them and passes them on: Receiver<kTopWindowHandle> reads
// topWindowHandle and hands the operation that window as its first argument.
template <Name... kNames>
struct Receiver {
  static constexpr size_t kCount = sizeof...(kNames);
  using Handles = std::array<HWND, kCount>;

  static bool Read([[maybe_unused]] v8::Isolate* isolate, [[maybe_unused]] v8::Local<v8::Context> context,
                   [[maybe_unused]] const MemberData& data, [[maybe_unused]] v8::Local<v8::Object> receiver,
                   [[maybe_unused]] Handles* windows) {
    [[maybe_unused]] size_t next = 0;
    return (... && ReadWindow(isolate, context, receiver, data.name(kNames), &(*windows)[next++]));
  }

  // True when the member may act on every window it read.
  static bool MayActOnAll(const Handles& windows, DWORD main_process) {
    for (HWND window : windows) {
      if (!MayActOn(window, main_process)) return false;
    }
    return true;
  }
};

// ---------------------------------------------------------------------------
// Script arguments. Each kind has a type test (Check), which ends the call with
// the fallback result when it fails, and a conversion (Convert) into the type
// the operation takes, which runs only after the handles were read.

// A required integer: IsInt32, then Int32Value.
struct Int {
  using Type = int;
  static constexpr bool kRequired = true;
  static bool Check(v8::Local<v8::Value> value) { return value->IsInt32(); }
  static bool Convert(v8::Isolate* isolate, v8::Local<v8::Context> context, v8::Local<v8::Value> value, Type* out) {
    return ToInt32(isolate, context, value, out);
  }
};

// A required system command: an integer passed on as a SystemCommand
// unchanged, whether or not it names one of the six.
struct Command {
  using Type = SystemCommand;
  static constexpr bool kRequired = true;
  static bool Check(v8::Local<v8::Value> value) { return value->IsInt32(); }
  static bool Convert(v8::Isolate* isolate, v8::Local<v8::Context> context, v8::Local<v8::Value> value, Type* out) {
    int number = 0;
    if (!Int::Convert(isolate, context, value, &number)) return false;
    *out = static_cast<SystemCommand>(number);
    return true;
  }
};

// A required boolean: only the primitives true and false pass.
struct Bool {
  using Type = bool;
  static constexpr bool kRequired = true;
  static bool Check(v8::Local<v8::Value> value) { return value->IsBoolean(); }
  static bool Convert(v8::Isolate* isolate, v8::Local<v8::Context>, v8::Local<v8::Value> value, Type* out) {
    *out = value->BooleanValue(isolate);
    return true;
  }
};

// A trailing flag: taken when present and boolean, otherwise kDefault. It
// never ends a call (an absent argument reads as undefined).
template <bool kDefault>
struct OptionalFlag {
  using Type = bool;
  static constexpr bool kRequired = false;
  static bool Check(v8::Local<v8::Value>) { return true; }
  static bool Convert(v8::Isolate* isolate, v8::Local<v8::Context>, v8::Local<v8::Value> value, Type* out) {
    *out = value->IsBoolean() ? value->BooleanValue(isolate) : kDefault;
    return true;
  }
};

// A required file path: a primitive string, handed to the operation as a
// terminated UTF-16 string that lives for the call. An empty string, or one
// whose buffer cannot be allocated, fails the conversion, so the operation is
// not called and the fallback result is returned.
struct Path {
  using Type = WidePath;
  static constexpr bool kRequired = true;
  static bool Check(v8::Local<v8::Value> value) { return value->IsString(); }
  static bool Convert(v8::Isolate* isolate, v8::Local<v8::Context> context, v8::Local<v8::Value> value, Type* out) {
    v8::Local<v8::String> text;
    return value->ToString(context).ToLocal(&text) && out->Assign(isolate, text);
  }
};

// Any value, by ToInt32 (numeric strings convert, fractions truncate, what
// does not convert gives 0). An object whose conversion throws leaves nothing
// to call with (see ToInt32).
struct AnyInt32 : Int {
  static constexpr bool kRequired = false;
  static bool Check(v8::Local<v8::Value>) { return true; }
};

// Any value, by ToBoolean, as the integer 1 or 0.
struct Truthy {
  using Type = int;
  static constexpr bool kRequired = false;
  static bool Check(v8::Local<v8::Value>) { return true; }
  static bool Convert(v8::Isolate* isolate, v8::Local<v8::Context>, v8::Local<v8::Value> value, Type* out) {
    *out = value->BooleanValue(isolate) ? 1 : 0;
    return true;
  }
};

// The script arguments of a member, in order.
template <typename... Kinds>
struct Args {
  static constexpr size_t kSize = sizeof...(Kinds);
  static constexpr int kRequired = (0 + ... + (Kinds::kRequired ? 1 : 0));
  using Values = std::array<v8::Local<v8::Value>, kSize>;
  using Converted = std::tuple<typename Kinds::Type...>;

  // The count first, then each type test from the first argument on.
  static bool Check(int count, const Values& values) {
    return count >= kRequired && CheckEach(values, std::index_sequence_for<Kinds...>());
  }

  // The first kSize arguments of a call.
  template <size_t... kIndex>
  static Values From([[maybe_unused]] const v8::FunctionCallbackInfo<v8::Value>& info, std::index_sequence<kIndex...>) {
    return Values{info[static_cast<int>(kIndex)]...};
  }

  // In argument order; false when a conversion failed.
  static bool Convert(v8::Isolate* isolate, v8::Local<v8::Context> context, const Values& values, Converted* out) {
    return ConvertEach(isolate, context, values, out, std::index_sequence_for<Kinds...>());
  }

 private:
  template <size_t... kIndex>
  static bool CheckEach([[maybe_unused]] const Values& values, std::index_sequence<kIndex...>) {
    return (... && Kinds::Check(values[kIndex]));
  }
  template <size_t... kIndex>
  static bool ConvertEach([[maybe_unused]] v8::Isolate* isolate, [[maybe_unused]] v8::Local<v8::Context> context,
                          [[maybe_unused]] const Values& values, [[maybe_unused]] Converted* out,
                          std::index_sequence<kIndex...>) {
    return (... && Kinds::Convert(isolate, context, values[kIndex], &std::get<kIndex>(*out)));
  }
};

// ---------------------------------------------------------------------------
// Results: how the operation's result becomes the call's result.

// An integer (handles aside): Integer::New of its 32 bits, signed.
struct Integer {
  template <typename Info, typename Result>
  static void Set(const Info& info, Result result) {
    info.GetReturnValue().Set(v8::Integer::New(info.GetIsolate(), static_cast<int32_t>(result)));
  }
};

// A boolean; an integer result counts as true when it is not 0.
struct Boolean {
  template <typename Info, typename Result>
  static void Set(const Info& info, Result result) {
    info.GetReturnValue().Set(v8::Boolean::New(info.GetIsolate(), result != 0));
  }
};

// A window handle, as its 32 bits, signed.
struct WindowHandle {
  template <typename Info>
  static void Set(const Info& info, HWND window) {
    info.GetReturnValue().Set(v8::Integer::New(info.GetIsolate(), Int32FromWindow(window)));
  }
};

// The integer, or undefined when it is negative (a transparency never set).
struct IntegerUnlessNegative {
  template <typename Info>
  static void Set(const Info& info, int result) {
    if (result < 0) {
      info.GetReturnValue().SetUndefined();
    } else {
      Integer::Set(info, result);
    }
  }
};

// A fresh plain object per call; its fields are set in the order scripts see
// them enumerate.
struct GeometryObject {
  template <typename Info>
  static void Set(const Info& info, const SIZE& size) {
    info.GetReturnValue().Set(Make(info, {{kWidth, size.cx}, {kHeight, size.cy}}));
  }
  template <typename Info>
  static void Set(const Info& info, const POINT& point) {
    info.GetReturnValue().Set(Make(info, {{kX, point.x}, {kY, point.y}}));
  }
  template <typename Info>
  static void Set(const Info& info, const RECT& rect) {
    info.GetReturnValue().Set(
        Make(info, {{kLeft, rect.left}, {kTop, rect.top}, {kRight, rect.right}, {kBottom, rect.bottom}}));
  }

 private:
  struct Field {
    Name key;
    LONG value;
  };
  template <typename Info, size_t kCount>
  static v8::Local<v8::Object> Make(const Info& info, const Field (&fields)[kCount]) {
    // One plain object with its fields in order, made in one step: setting
    // them one by one costs a map transition each. Names and prototype come
    // ready from the member's data.
    v8::Isolate* isolate = info.GetIsolate();
    const MemberData data(info);
    v8::Local<v8::Name> keys[kCount];
    v8::Local<v8::Value> values[kCount];
    for (size_t i = 0; i < kCount; ++i) {
      values[i] = v8::Integer::New(isolate, fields[i].value);
      keys[i] = data.name(fields[i].key);
    }
    return v8::Object::New(isolate, data.object_prototype(), keys, values, kCount);
  }
};

// undefined; whatever the operation returned is dropped. An assignment has no
// result to set.
struct Undefined {
  template <typename Info, typename... Result>
  static void Set(const Info& info, Result...) {
    if constexpr (!std::is_same_v<Info, v8::PropertyCallbackInfo<void>>) info.GetReturnValue().SetUndefined();
  }
};

// The result of a call that calls nothing: its arguments failed their checks,
// or a handle or an argument did not convert.
struct OrUndefined {
  template <typename Info>
  static void Set(const Info& info) {
    info.GetReturnValue().SetUndefined();
  }
};
struct OrFalse {
  template <typename Info>
  static void Set(const Info& info) {
    info.GetReturnValue().Set(false);
  }
};
// For members whose checks cannot fail: undefined, the call's default.
struct NoFallback {
  template <typename Info>
  static void Set(const Info&) {}
};

// ---------------------------------------------------------------------------
// The pattern itself, after the caller opened the member's handle scope.

// The object whose handle properties a member reads: the receiver (`this`) of
// a function call; for a getter or setter the object that holds the member,
// which is what every engine can tell (V8 14.6 gives a native data property's
// callbacks no receiver).
inline v8::Local<v8::Object> HandleHolder(const v8::FunctionCallbackInfo<v8::Value>& info) { return info.This(); }
template <typename T>
v8::Local<v8::Object> HandleHolder(const v8::PropertyCallbackInfo<T>& info) {
  return HolderOf(info);
}

template <auto kOperation, typename Reads, typename Arguments, size_t... kWindow, size_t... kArgument>
decltype(auto) CallOperation(const typename Reads::Handles& windows, typename Arguments::Converted& arguments,
                             std::index_sequence<kWindow...>, std::index_sequence<kArgument...>) {
  return kOperation(windows[kWindow]..., std::get<kArgument>(arguments)...);
}

template <auto kOperation, typename Reads, typename Result, typename Arguments, typename Fallback, typename Info>
void Run(const Info& info, int count, const typename Arguments::Values& values) {
  if (!Arguments::Check(count, values)) {
    Observe(std::is_same_v<Info, v8::PropertyCallbackInfo<void>> ? "refused an assignment whose value fails its check"
                                                                 : "refused a call whose arguments fail their checks");
    return Fallback::Set(info);
  }
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  const MemberData data(info);
  typename Reads::Handles windows;
  typename Arguments::Converted arguments;
  if (!Reads::Read(isolate, context, data, HandleHolder(info), &windows) ||
      !Arguments::Convert(isolate, context, values, &arguments)) {
    return Fallback::Set(info);
  }
  if (!Reads::MayActOnAll(windows, data.main_process())) {
    Observe("refused a window of another process than the host's");
    return Fallback::Set(info);
  }
  auto call = [&] {
    return CallOperation<kOperation, Reads, Arguments>(windows, arguments, std::make_index_sequence<Reads::kCount>(),
                                                       std::make_index_sequence<Arguments::kSize>());
  };
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    Result::Set(info);
  } else {
    Result::Set(info, call());
  }
}

// A script function, Function<Operation, Reads, Result, Arguments, Fallback>
// (the legend is above the member table, members.cc): the receiver is `this`;
// arguments past the count read as undefined.
template <auto kOperation, typename Reads, typename Result, typename Arguments = Args<>, typename Fallback = NoFallback>
void Function(const v8::FunctionCallbackInfo<v8::Value>& info) {
  static_assert(Arguments::kRequired == 0 || !std::is_same_v<Fallback, NoFallback>,
                "a member whose arguments can fail their checks needs a fallback result");
  v8::HandleScope scope(info.GetIsolate());
  Run<kOperation, Reads, Result, Arguments, Fallback>(
      info, info.Length(), Arguments::From(info, std::make_index_sequence<Arguments::kSize>()));
}

// A getter: its handles are those of the object holding it.
template <auto kOperation, typename Reads, typename Result>
void Getter(v8::Local<v8::Name>, const v8::PropertyCallbackInfo<v8::Value>& info) {
  v8::HandleScope scope(info.GetIsolate());
  Run<kOperation, Reads, Result, Args<>, NoFallback>(info, 0, {});
}

// An accessor's setter: the assigned value is its one argument; a value that
// fails the type test is ignored, and nothing is returned.
template <auto kOperation, typename Reads, typename Kind>
void Setter(v8::Local<v8::Name>, v8::Local<v8::Value> value, const v8::PropertyCallbackInfo<void>& info) {
  v8::HandleScope scope(info.GetIsolate());
  Run<kOperation, Reads, Undefined, Args<Kind>, NoFallback>(info, 1, {value});
}

}  // namespace script
}  // namespace kiv

#endif  // KIV_SCRIPT_MEMBER_PATTERN_H_
