// The embedding of a program built as a Node.js native addon: node-program.js
// loads it with require and calls its main with the command line, on node's
// main thread, so the program runs on node's isolate.
#include <node.h>
#include <uv.h>
#include <v8.h>
#include <windows.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "embedding/embedding.h"
#include "embedding/stack_trace.h"
#include "model/control.h"

namespace kiv_embedding {
namespace {

// A path of the Linux file system as Windows programs under Wine see it.
std::wstring WindowsPathOf(const std::string& path) {
  std::wstring wide = L"Z:";
  for (char c : path) wide += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return wide;
}

// main(executable, commandLine): the launcher's absolute path, and the command
// line as an array of strings, argv[0] first; the result is the program's
// exit code.
void Main(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  std::vector<std::string> arguments;
  v8::String::Utf8Value executable(isolate, info[0]);
  if (info[1]->IsArray()) {
    v8::Local<v8::Array> list = info[1].As<v8::Array>();
    for (uint32_t i = 0; i < list->Length(); ++i) {
      v8::Local<v8::Value> item;
      if (!list->Get(context, i).ToLocal(&item)) return;
      v8::String::Utf8Value text(isolate, item);
      arguments.emplace_back(*text != nullptr ? *text : "");
    }
  }
  if (arguments.empty()) arguments.emplace_back("");
  // The process runs the program, not node: GetModuleFileName names it, as
  // Windows names the executable a host was started from.
  if (*executable != nullptr) win32model::control::SetModuleFileName(WindowsPathOf(*executable));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Pages see the stacks a V8 of their own would give them.
  FormatStacksAsV8Does(isolate);
  const int status = ProgramMain(static_cast<int>(arguments.size()), argv.data());
  std::fflush(stdout);
  std::fflush(stderr);
  info.GetReturnValue().Set(status);
}

}  // namespace

v8::Isolate* AcquireIsolate() { return v8::Isolate::GetCurrent(); }

void ReleaseIsolate(v8::Isolate*) {}

namespace {

// Node's platform, found when node loads the addon.
node::MultiIsolatePlatform* platform = nullptr;

// The event loop of each further isolate, on which node's platform would run
// its tasks.
std::mutex loops_mutex;
std::map<v8::Isolate*, std::unique_ptr<uv_loop_t>> loops;

}  // namespace

v8::Isolate* NewIsolate() {
  auto loop = std::make_unique<uv_loop_t>();
  if (platform == nullptr || uv_loop_init(loop.get()) != 0) return nullptr;
  v8::Isolate* isolate = node::NewIsolate(node::ArrayBufferAllocator::Create(), loop.get(), platform);
  if (isolate == nullptr) {
    uv_loop_close(loop.get());
    return nullptr;
  }
  FormatStacksAsV8Does(isolate);
  std::lock_guard<std::mutex> lock(loops_mutex);
  loops[isolate] = std::move(loop);
  return isolate;
}

void DisposeIsolate(v8::Isolate* isolate) {
  isolate->Dispose();
  platform->UnregisterIsolate(isolate);
  std::unique_ptr<uv_loop_t> loop;
  {
    std::lock_guard<std::mutex> lock(loops_mutex);
    loop = std::move(loops[isolate]);
    loops.erase(isolate);
  }
  if (loop) uv_loop_close(loop.get());
}

}  // namespace kiv_embedding

NODE_MODULE_INIT(/* exports, module, context */) {
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  kiv_embedding::platform = node::GetMultiIsolatePlatform(node::GetCurrentEnvironment(context));
  exports
      ->Set(context, v8::String::NewFromUtf8Literal(isolate, "main"),
            v8::FunctionTemplate::New(isolate, kiv_embedding::Main)->GetFunction(context).ToLocalChecked())
      .Check();
}
