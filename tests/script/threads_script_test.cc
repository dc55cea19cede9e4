// SetupKivObject on several isolates in several threads at once, as a host
// with several renderer threads calls it: every object must carry the host's
// windows, whatever the other threads are looking up at the same moment.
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

// Builds `count` objects in a context of an isolate of this thread's own and
// counts those whose windows differ from `expected`.
int CountWrongObjects(const Windows& expected, int count, std::atomic<int>* ready) {
  v8::Isolate* isolate = kiv_embedding::NewIsolate();
  int wrong = 0;
  {
    v8::Isolate::Scope isolate_scope(isolate);
    v8::HandleScope handle_scope(isolate);
    v8::Local<v8::Context> context = v8::Context::New(isolate);
    v8::Context::Scope context_scope(context);
    auto read = [&](v8::Local<v8::Object> object, const char* name) {
      v8::Local<v8::Value> value =
          object->Get(context, v8::String::NewFromUtf8(isolate, name).ToLocalChecked()).ToLocalChecked();
      return value->Int32Value(context).FromMaybe(0);
    };
    // Every thread starts building at once.
    ready->fetch_add(1);
    while (ready->load() < kThreads) std::this_thread::yield();
    for (int i = 0; i < count; ++i) {
      v8::HandleScope object_scope(isolate);
      // Each call builds a new object; the global keeps the first.
      v8::Local<v8::Object> object = kiv::SetupKivObject(context->Global());
      const Windows found = {read(object, "mainWindowHandle"), read(object, "browserWindowHandle"),
                             read(object, "topWindowHandle")};
      if (!(found == expected)) ++wrong;
    }
  }
  kiv_embedding::DisposeIsolate(isolate);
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
      threads.emplace_back([&, i] { wrong[i] = CountWrongObjects(expected, kObjectsPerThread, &ready); });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_THAT(wrong, testing::Each(0)) << "objects out of " << kObjectsPerThread
                                         << " per thread without the host's windows";
  }
}

}  // namespace
}  // namespace kiv_script_test
