#include "host/page_runner.h"

#include <libplatform/libplatform.h>
#include <v8.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "form/protocol.h"
#include "kiv.h"

namespace kiv_host {
namespace {

struct Io {
  ReferenceHost* host;
  FILE* out;
};

v8::Local<v8::String> Text(v8::Isolate* isolate, const char* text) {
  return v8::String::NewFromUtf8(isolate, text, v8::NewStringType::kInternalized).ToLocalChecked();
}

// Message arguments and window handles travel as 32-bit values; script sees
// them as signed 32-bit integers, as it sees the "kiv" object's handles.
v8::Local<v8::Integer> Int32(v8::Isolate* isolate, LONG_PTR value) {
  return v8::Integer::New(isolate, kiv::ReadInt32(value));
}

v8::Local<v8::Integer> HandleValue(v8::Isolate* isolate, HWND window) {
  return Int32(isolate, reinterpret_cast<LONG_PTR>(window));
}

void Set(v8::Local<v8::Context> context, v8::Local<v8::Object> object, const char* key,
         v8::Local<v8::Value> value) {
  object->Set(context, Text(context->GetIsolate(), key), value).Check();
}

Io& IoOf(const v8::FunctionCallbackInfo<v8::Value>& info) {
  return *static_cast<Io*>(info.Data().As<v8::External>()->Value());
}

std::string Utf8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  v8::String::Utf8Value text(isolate, value);
  return *text != nullptr ? std::string(*text, text.length()) : std::string();
}

// console.log: the arguments separated by spaces; strings as they are,
// objects and arrays as JSON, everything else as String() gives it.
void Log(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  std::string line;
  for (int i = 0; i < info.Length(); ++i) {
    if (i > 0) line += ' ';
    v8::Local<v8::Value> value = info[i];
    if (value->IsObject() && !value->IsFunction()) {
      v8::TryCatch try_catch(isolate);  // a cycle or a BigInt: fall back on String()
      v8::Local<v8::String> json;
      if (v8::JSON::Stringify(context, value).ToLocal(&json)) {
        line += Utf8(isolate, json);
        continue;
      }
    }
    line += Utf8(isolate, value);
  }
  FILE* out = IoOf(info).out;
  std::fprintf(out, "%s\n", line.c_str());
  std::fflush(out);
}

// host.messages(): dispatches what waits in the host's queue, then returns
// the messages recorded since the previous call.
void Messages(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  ReferenceHost& host = *IoOf(info).host;
  host.DispatchWaiting();
  std::vector<Received> received = host.TakeMessages();
  v8::Local<v8::Array> list = v8::Array::New(isolate, static_cast<int>(received.size()));
  for (size_t i = 0; i < received.size(); ++i) {
    const Received& each = received[i];
    v8::Local<v8::Object> entry = v8::Object::New(isolate);
    Set(context, entry, "window", Text(isolate, RoleName(each.window)));
    Set(context, entry, "message", Text(isolate, RecordedMessageName(each.message)));
    Set(context, entry, "wParam", Int32(isolate, each.wparam));
    Set(context, entry, "lParam", Int32(isolate, each.lparam));
    Set(context, entry, "result", Int32(isolate, each.result));
    list->Set(context, static_cast<uint32_t>(i), entry).Check();
  }
  info.GetReturnValue().Set(list);
}

v8::Local<v8::Object> AreaObject(v8::Local<v8::Context> context, const Area& area) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> object = v8::Object::New(isolate);
  Set(context, object, "width", v8::Integer::New(isolate, area.width));
  Set(context, object, "height", v8::Integer::New(isolate, area.height));
  return object;
}

// host.form(): what the host keeps for its form.
void Form(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  const ReferenceHost& host = *IoOf(info).host;
  const Kept& kept = host.kept();
  v8::Local<v8::Object> form = v8::Object::New(isolate);
  auto integer = [isolate](int value) { return v8::Integer::New(isolate, value); };
  Set(context, form, "alive", v8::Boolean::New(isolate, host.form_alive()));
  Set(context, form, "minWidth", integer(kept.min_width));
  Set(context, form, "minHeight", integer(kept.min_height));
  Set(context, form, "maxWidth", integer(kept.max_width));
  Set(context, form, "maxHeight", integer(kept.max_height));
  Set(context, form, "transparency", integer(kept.transparency));
  v8::Local<v8::Object> popup_size = v8::Object::New(isolate);
  Set(context, popup_size, "width", integer(kept.popup_width));
  Set(context, popup_size, "height", integer(kept.popup_height));
  Set(context, form, "popupSize", popup_size);
  v8::Local<v8::Object> popup_position = v8::Object::New(isolate);
  Set(context, popup_position, "x", integer(kept.popup_x));
  Set(context, popup_position, "y", integer(kept.popup_y));
  Set(context, form, "popupPosition", popup_position);
  Set(context, form, "parentForm", v8::Boolean::New(isolate, kept.parent_form));
  Set(context, form, "systemCommandFlag", v8::Boolean::New(isolate, kept.system_command_flag));
  Set(context, form, "titleBarArea", AreaObject(context, kept.title_bar));
  Set(context, form, "nonBorderArea", AreaObject(context, kept.non_border));
  Set(context, form, "systemMenuIconArea", AreaObject(context, kept.system_menu_icon));
  v8::Local<v8::Array> greyed = v8::Array::New(isolate, static_cast<int>(kept.greyed_commands.size()));
  for (size_t i = 0; i < kept.greyed_commands.size(); ++i) {
    greyed->Set(context, static_cast<uint32_t>(i), integer(static_cast<int>(kept.greyed_commands[i]))).Check();
  }
  Set(context, form, "greyedCommands", greyed);
  info.GetReturnValue().Set(form);
}

// host.hitTest(x, y): the form's WM_NCHITTEST answer, by name, for a point in
// its client coordinates.
void HitTest(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  if (info.Length() < 2 || !info[0]->IsInt32() || !info[1]->IsInt32()) {
    isolate->ThrowException(v8::Exception::TypeError(Text(isolate, "host.hitTest(x, y) takes two integers")));
    return;
  }
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  HWND form = IoOf(info).host->form();
  POINT point = {info[0]->Int32Value(context).FromJust(), info[1]->Int32Value(context).FromJust()};
  ClientToScreen(form, &point);
  LRESULT answer = SendMessageW(form, WM_NCHITTEST, 0, kiv::PackPair(point.x, point.y));
  const char* name = HitTestName(answer);
  if (name != nullptr) {
    info.GetReturnValue().Set(Text(isolate, name));
  } else {
    info.GetReturnValue().Set(Int32(isolate, answer));
  }
}

void AddFunction(v8::Local<v8::Context> context, v8::Local<v8::Object> object, const char* name,
                 v8::FunctionCallback callback, v8::Local<v8::External> data) {
  v8::Local<v8::Function> function = v8::Function::New(context, callback, data).ToLocalChecked();
  Set(context, object, name, function);
}

void InstallGlobals(v8::Local<v8::Context> context, Io* io) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::External> data = v8::External::New(isolate, io);
  v8::Local<v8::Object> global = context->Global();

  v8::Local<v8::Object> console = v8::Object::New(isolate);
  AddFunction(context, console, "log", &Log, data);
  Set(context, global, "console", console);

  v8::Local<v8::Object> host = v8::Object::New(isolate);
  AddFunction(context, host, "messages", &Messages, data);
  AddFunction(context, host, "form", &Form, data);
  AddFunction(context, host, "hitTest", &HitTest, data);
  v8::Local<v8::Object> windows = v8::Object::New(isolate);
  Set(context, windows, "main", HandleValue(isolate, io->host->main_window()));
  Set(context, windows, "browser", HandleValue(isolate, io->host->browser_window()));
  Set(context, windows, "widget", HandleValue(isolate, io->host->widget_window()));
  Set(context, windows, "renderer", HandleValue(isolate, io->host->renderer_window()));
  Set(context, windows, "form", HandleValue(isolate, io->host->form()));
  Set(context, host, "windows", windows);
  Set(context, global, "host", host);
}

// "file:line: Uncaught TypeError: ..." and the stack, as a shell prints it.
void Report(v8::Isolate* isolate, v8::Local<v8::Context> context, const v8::TryCatch& try_catch,
            const std::string& path, FILE* err) {
  v8::Local<v8::Message> message = try_catch.Message();
  std::string where = path;
  if (!message.IsEmpty()) {
    std::string resource = Utf8(isolate, message->GetScriptResourceName());
    if (!resource.empty()) where = resource;
    where += ":" + std::to_string(message->GetLineNumber(context).FromMaybe(0));
  }
  std::fprintf(err, "%s: Uncaught %s\n", where.c_str(), Utf8(isolate, try_catch.Exception()).c_str());
  v8::Local<v8::Value> stack;
  if (try_catch.StackTrace(context).ToLocal(&stack) && stack->IsString()) {
    std::fprintf(err, "%s\n", Utf8(isolate, stack).c_str());
  }
  std::fflush(err);
}

// V8 starts once per process, at the first page.
v8::Platform* Platform() {
  static std::unique_ptr<v8::Platform> platform = [] {
    std::unique_ptr<v8::Platform> made = v8::platform::NewDefaultPlatform();
    v8::V8::InitializePlatform(made.get());
    v8::V8::Initialize();
    return made;
  }();
  return platform.get();
}

bool ReadFile(const std::string& path, std::string* text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::stringstream source;
  source << file.rdbuf();
  *text = source.str();
  return true;
}

// Compiles and runs one file; false when it threw or did not compile.
bool RunScript(v8::Isolate* isolate, v8::Local<v8::Context> context, const std::string& path,
               const std::string& text, FILE* err) {
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::String> code;
  v8::Local<v8::Script> script;
  v8::ScriptOrigin origin(isolate, v8::String::NewFromUtf8(isolate, path.c_str()).ToLocalChecked());
  if (!v8::String::NewFromUtf8(isolate, text.data(), v8::NewStringType::kNormal, static_cast<int>(text.size()))
           .ToLocal(&code) ||
      !v8::Script::Compile(context, code, &origin).ToLocal(&script) || script->Run(context).IsEmpty()) {
    Report(isolate, context, try_catch, path, err);
    return false;
  }
  return true;
}

}  // namespace

int RunPage(ReferenceHost& host, const std::vector<std::string>& paths, FILE* out, FILE* err) {
  std::vector<std::string> texts(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    if (!ReadFile(paths[i], &texts[i])) {
      std::fprintf(err, "kiv-host: cannot read %s\n", paths[i].c_str());
      return 2;
    }
  }
  Platform();
  std::unique_ptr<v8::ArrayBuffer::Allocator> allocator(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator = allocator.get();
  v8::Isolate* isolate = v8::Isolate::New(params);
  int status = 0;
  {
    v8::Isolate::Scope isolate_scope(isolate);
    v8::HandleScope handle_scope(isolate);
    v8::Local<v8::Context> context = v8::Context::New(isolate);
    v8::Context::Scope context_scope(context);
    Io io = {&host, out};
    InstallGlobals(context, &io);
    // As a CEF host does when a context is made: inside it, on its thread.
    kiv::SetupKivObject(context->Global());
    for (size_t i = 0; i < paths.size() && status == 0; ++i) {
      if (!RunScript(isolate, context, paths[i], texts[i], err)) status = 1;
    }
    // What the page's calls left in the queue (the close after "terminate",
    // a posted WM_SIZE) is still carried out before the host ends.
    host.DispatchWaiting();
  }
  isolate->Dispose();
  return status;
}

}  // namespace kiv_host
