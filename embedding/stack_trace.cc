#include "embedding/stack_trace.h"

#include <string>

namespace kiv_embedding {
namespace {

v8::Local<v8::String> Name(v8::Isolate* isolate, const char* text) {
  return v8::String::NewFromUtf8(isolate, text, v8::NewStringType::kInternalized).ToLocalChecked();
}

// A property read that may run a page's getter; empty when it threw.
v8::MaybeLocal<v8::Value> Read(v8::Local<v8::Context> context, v8::Local<v8::Value> object, const char* key) {
  if (!object->IsObject()) return v8::Undefined(v8::Isolate::GetCurrent());
  return object.As<v8::Object>()->Get(context, Name(v8::Isolate::GetCurrent(), key));
}

// The error's first line, as V8 makes it: name ("Error" when undefined) and
// message joined by ": ", either alone when the other is empty.
v8::MaybeLocal<v8::String> ErrorText(v8::Local<v8::Context> context, v8::Local<v8::Value> error) {
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  v8::Local<v8::Value> name_value;
  v8::Local<v8::Value> message_value;
  v8::Local<v8::String> name = Name(isolate, "Error");
  v8::Local<v8::String> message = v8::String::Empty(isolate);
  if (!Read(context, error, "name").ToLocal(&name_value)) return {};
  if (!name_value->IsUndefined() && !name_value->ToString(context).ToLocal(&name)) return {};
  if (!Read(context, error, "message").ToLocal(&message_value)) return {};
  if (!message_value->IsUndefined() && !message_value->ToString(context).ToLocal(&message)) return {};
  if (name->Length() == 0) return message;
  if (message->Length() == 0) return name;
  return v8::String::Concat(isolate, v8::String::Concat(isolate, name, Name(isolate, ": ")), message);
}

// While a page's Error.prepareStackTrace runs, an error it makes gets the
// default text, as in V8 itself, so that the hook cannot recurse.
thread_local bool preparing = false;

v8::MaybeLocal<v8::Value> PrepareStackTrace(v8::Local<v8::Context> context, v8::Local<v8::Value> error,
                                            v8::Local<v8::Array> sites) {
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  v8::Local<v8::Value> error_function;
  v8::Local<v8::Value> prepare;
  if (!preparing && Read(context, context->Global(), "Error").ToLocal(&error_function) &&
      Read(context, error_function, "prepareStackTrace").ToLocal(&prepare) && prepare->IsFunction()) {
    preparing = true;
    v8::Local<v8::Value> arguments[] = {error, sites};
    v8::MaybeLocal<v8::Value> prepared = prepare.As<v8::Function>()->Call(context, error_function, 2, arguments);
    preparing = false;
    return prepared;
  }

  v8::Local<v8::String> text;
  if (!ErrorText(context, error).ToLocal(&text)) return {};
  v8::Local<v8::String> at = Name(isolate, "\n    at ");
  for (uint32_t i = 0; i < sites->Length(); ++i) {
    // Each call site writes itself as V8's own trace writes it.
    v8::Local<v8::Value> site;
    v8::Local<v8::Value> to_string;
    v8::Local<v8::Value> written;
    v8::Local<v8::String> line = Name(isolate, "<error>");
    v8::TryCatch try_catch(isolate);
    if (sites->Get(context, i).ToLocal(&site) && Read(context, site, "toString").ToLocal(&to_string) &&
        to_string->IsFunction() && to_string.As<v8::Function>()->Call(context, site, 0, nullptr).ToLocal(&written) &&
        written->IsString()) {
      line = written.As<v8::String>();
    }
    text = v8::String::Concat(isolate, v8::String::Concat(isolate, text, at), line);
  }
  return text;
}

}  // namespace

void FormatStacksAsV8Does(v8::Isolate* isolate) { isolate->SetPrepareStackTraceCallback(&PrepareStackTrace); }

}  // namespace kiv_embedding
