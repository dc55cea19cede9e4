#include "hostile_host.h"

#include <windows.h>

#include <map>

namespace kiv_script_test {
namespace {

// Never destroyed: windows destroyed during the process's exit still reach
// Counting.
std::map<HWND, WNDPROC>& Originals() {
  static auto* originals = new std::map<HWND, WNDPROC>;
  return *originals;
}
int received = 0;

LRESULT CALLBACK Counting(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  ++received;
  return CallWindowProcW(Originals()[window], window, message, wparam, lparam);
}

void TakeMessages(const v8::FunctionCallbackInfo<v8::Value>& info) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  info.GetReturnValue().Set(received);
  received = 0;
}

}  // namespace

void CountMessagesOf(const Host& host) {
  for (Role role : {Role::kMain, Role::kBrowser, Role::kWidget, Role::kRenderer}) {
    HWND window = host.window(role);
    Originals()[window] =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Counting)));
  }
}

void DefineTakeMessages(v8::Isolate* isolate, v8::Local<v8::Context> context) {
  v8::Local<v8::Function> function =
      v8::FunctionTemplate::New(isolate, TakeMessages)->GetFunction(context).ToLocalChecked();
  context->Global()->Set(context, v8::String::NewFromUtf8Literal(isolate, "takeMessages"), function).Check();
}

}  // namespace kiv_script_test
