// Pages of several isolates on several threads at once, as a host with
// several renderer threads runs them: every object must carry the host's
// windows whatever the other threads are looking up at the same moment, and
// pages changing the system menus of their own forms must keep every menu
// whole while they share the saved items.
#include <gmock/gmock.h>
#include <v8.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "embedding/embedding.h"
#include "include/kiv.h"
#include "script_test.h"

namespace kiv_script_test {
namespace {

constexpr int kThreads = 2;
constexpr int kObjectsPerThread = 2000;

struct Windows {
  int32_t main = 0;
  int32_t browser = 0;
  int32_t top = 0;
  bool operator==(const Windows& other) const {
    return main == other.main && browser == other.browser && top == other.top;
  }
};

int32_t Int32Of(HWND window) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(window)); }

// Runs work(context) in a context of an isolate of this thread's own, once
// all `threads` threads have theirs, and returns what it returned.
template <typename Work>
int InIsolateOfItsOwn(int threads, std::atomic<int>* ready, Work work) {
  v8::Isolate* isolate = kiv_embedding::NewIsolate();
  int result = 0;
  {
    v8::Isolate::Scope isolate_scope(isolate);
    v8::HandleScope handle_scope(isolate);
    v8::Local<v8::Context> context = v8::Context::New(isolate);
    v8::Context::Scope context_scope(context);
    ready->fetch_add(1);
    while (ready->load() < threads) std::this_thread::yield();
    result = work(context);
  }
  kiv_embedding::DisposeIsolate(isolate);
  return result;
}

// Builds `count` objects and counts those whose windows differ from
// `expected`.
int CountWrongObjects(v8::Local<v8::Context> context, const Windows& expected, int count) {
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  auto read = [&](v8::Local<v8::Object> object, const char* name) {
    v8::Local<v8::Value> value =
        object->Get(context, v8::String::NewFromUtf8(isolate, name).ToLocalChecked()).ToLocalChecked();
    return value->Int32Value(context).FromMaybe(0);
  };
  int wrong = 0;
  for (int i = 0; i < count; ++i) {
    v8::HandleScope object_scope(isolate);
    // Each call builds a new object; the global keeps the first.
    v8::Local<v8::Object> object = kiv::SetupKivObject(context->Global());
    const Windows found = {read(object, "mainWindowHandle"), read(object, "browserWindowHandle"),
                           read(object, "topWindowHandle")};
    if (!(found == expected)) ++wrong;
  }
  return wrong;
}

class ThreadsTest : public ScriptTest {};

TEST_F(ThreadsTest, ObjectsBuiltOnSeveralThreadsAtOnceAllCarryTheHostsWindows) {
  Host host;
  const Windows expected = {Int32Of(host.window(Role::kMain)), Int32Of(host.window(Role::kBrowser)),
                            Int32Of(host.window(Role::kMain))};
  ASSERT_NE(expected.main, 0);
  ASSERT_NE(expected.browser, 0);
  // The main window found by its class name, and through the browser window.
  for (bool kiv_module : {false, true}) {
    SCOPED_TRACE(kiv_module ? "KivModule" : "by class name");
    kiv::SetKivModule(kiv_module);
    std::atomic<int> ready{0};
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        wrong[i] = InIsolateOfItsOwn(kThreads, &ready, [&](v8::Local<v8::Context> context) {
          return CountWrongObjects(context, expected, kObjectsPerThread);
        });
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_THAT(wrong, testing::Each(0)) << "objects out of " << kObjectsPerThread
                                         << " per thread without the host's windows";
  }
}

constexpr int kMenuThreads = 4;
constexpr int kMenuRounds = 200;

// Runs the page `source` and returns its result as an integer, -1 when it
// threw.
int RunPage(v8::Local<v8::Context> context, const std::string& source) {
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Script> script;
  v8::Local<v8::Value> result;
  if (!v8::Script::Compile(context, v8::String::NewFromUtf8(isolate, source.c_str()).ToLocalChecked())
           .ToLocal(&script) ||
      !script->Run(context).ToLocal(&result)) {
    return -1;
  }
  return result->Int32Value(context).FromMaybe(-1);
}

// Each thread's page removes every standard command from its own form and
// puts it back, over and over, and tries to put it back a second time, while
// the other pages save and insert from the same tables.
TEST_F(ThreadsTest, SystemMenusChangedOnSeveralThreadsAtOnceEachHoldEveryCommandOnce) {
  const UINT kCommands[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &DefWindowProcW;
  window_class.lpszClassName = L"KivThreadsForm";
  ASSERT_NE(RegisterClassExW(&window_class), 0);
  std::vector<HWND> forms;
  for (int i = 0; i < kMenuThreads; ++i) {
    forms.push_back(CreateWindowExW(0, window_class.lpszClassName, L"form", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                    nullptr, nullptr, nullptr, nullptr));
    ASSERT_NE(GetSystemMenu(forms.back(), FALSE), nullptr);
  }
  const int items = GetMenuItemCount(GetSystemMenu(forms[0], FALSE));

  std::atomic<int> ready{0};
  std::vector<int> wrong(kMenuThreads, 0);
  std::vector<std::thread> threads;
  for (int i = 0; i < kMenuThreads; ++i) {
    const std::string page =
        "const form = {topWindowHandle: " + std::to_string(Int32Of(forms[i])) +
        "};"
        "const commands = [kiv.RESTORE, kiv.MOVE, kiv.SIZE, kiv.MINIMIZE, kiv.MAXIMIZE, kiv.CLOSE];"
        "let wrong = 0;"
        "for (let round = 0; round < " +
        std::to_string(kMenuRounds) +
        "; ++round) {"
        "  for (const command of commands) {"
        "    if (!kiv.deleteSystemCommand.call(form, command)) ++wrong;"
        "    if (!kiv.insertSystemCommand.call(form, command, -1)) ++wrong;"
        "    if (kiv.insertSystemCommand.call(form, command, 0)) ++wrong;"
        "  }"
        "}"
        "wrong";
    threads.emplace_back([&, i, page] {
      wrong[i] = InIsolateOfItsOwn(kMenuThreads, &ready, [&](v8::Local<v8::Context> context) {
        kiv::SetupKivObject(context->Global());
        return RunPage(context, page);
      });
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_THAT(wrong, testing::Each(0)) << "unexpected results out of " << kMenuRounds * 18 << " calls per page";

  for (HWND form : forms) {
    HMENU menu = GetSystemMenu(form, FALSE);
    EXPECT_EQ(GetMenuItemCount(menu), items);
    for (UINT command : kCommands) {
      int held = 0;
      for (int i = 0; i < GetMenuItemCount(menu); ++i) held += GetMenuItemID(menu, i) == command ? 1 : 0;
      EXPECT_EQ(held, 1) << std::hex << command;
    }
    DestroyWindow(form);
  }
  UnregisterClassW(window_class.lpszClassName, nullptr);
}

}  // namespace
}  // namespace kiv_script_test
