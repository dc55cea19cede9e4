// A host ends a page that runs too long with TerminateExecution. A page that
// spends that time inside a conversion the member runs (a handle's valueOf, a
// receiver's getter or trap, the value given to "transparency") must stop all
// the same: the termination leaves the member as a termination, not as an
// exception the page could catch, and nothing is called.
#include <gmock/gmock.h>
#include <v8.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "script_test.h"

namespace kiv_script_test {
namespace {

// What observe(fn) saw when fn returned.
struct Observed {
  bool returned = false;     // fn returned normally
  bool terminating = false;  // the isolate was terminating execution
};
Observed observed;

class TerminationTest : public HostedScriptTest {
 protected:
  void SetUp() override {
    HostedScriptTest::SetUp();
    observed = Observed();
    v8::Isolate::Scope isolate_scope(isolate_);
    v8::HandleScope handle_scope(isolate_);
    v8::Local<v8::Context> context = context_.Get(isolate_);
    // terminateScript(): TerminateExecution, as a host's watchdog calls it.
    Define(context, "terminateScript",
           [](const v8::FunctionCallbackInfo<v8::Value>& info) { info.GetIsolate()->TerminateExecution(); });
    // observe(fn): calls fn and records how it ended; an exception fn threw
    // goes on to the caller.
    Define(context, "observe", [](const v8::FunctionCallbackInfo<v8::Value>& info) {
      v8::Isolate* isolate = info.GetIsolate();
      v8::Local<v8::Context> context = isolate->GetCurrentContext();
      v8::Local<v8::Value> result;
      observed.returned = info[0].As<v8::Function>()->Call(context, context->Global(), 0, nullptr).ToLocal(&result);
      observed.terminating = isolate->IsExecutionTerminating();
    });
  }

  void Define(v8::Local<v8::Context> context, const char* name, v8::FunctionCallback callback) {
    context->Global()
        ->Set(context, v8::String::NewFromUtf8(isolate_, name).ToLocalChecked(),
              v8::FunctionTemplate::New(isolate_, callback)->GetFunction(context).ToLocalChecked())
        .Check();
  }
};

// Each use of a member hands it a value whose conversion, or a receiver whose
// read, asks for termination and then loops, as a page that never ends would.
TEST_F(TerminationTest, ATerminationInAConversionOrHandleReadStopsThePageAndCallsNothing) {
  const std::string main = host_->Handle(Role::kMain);
  const std::string forever = "terminateScript(); for (;;) {}";
  const std::string cases[] = {
      // The handle's conversion.
      "kiv.getSize.call({topWindowHandle: {valueOf() { " + forever + " }}})",
      "kiv.close.call({topWindowHandle: {[Symbol.toPrimitive]() { " + forever + " }}})",
      "Object.create(kiv, {topWindowHandle: {value: {valueOf: undefined, toString() { " + forever +
          " }}}}).getPosition()",
      // The second handle's, after the first was read.
      "kiv.setAsTitleBarAreas.call({topWindowHandle: " + main + ", rendererWindowHandle: {valueOf() { " + forever +
          " }}}, 1, 2)",
      // The handle's read: a getter, a proxy's trap.
      "Object.create(kiv, {topWindowHandle: {get() { " + forever + " }}}).focusForm()",
      "kiv.minimize.call(new Proxy({}, {get() { " + forever + " }}))",
      // The assigned value's conversion.
      "kiv.transparency = {valueOf() { " + forever + " }}",
  };
  for (const std::string& use : cases) {
    SCOPED_TRACE(use);
    observed = Observed();
    host_->TakeSent();
    // A page that went on would catch what the member threw and say so.
    EXPECT_EQ(Run("var after = 'nothing'; try { observe(() => { " + use +
                  "; }); } catch (e) { after = 'caught ' + e; } after"),
              "terminated");
    EXPECT_FALSE(observed.returned);
    EXPECT_TRUE(observed.terminating) << "the termination became an ordinary exception";
    EXPECT_THAT(host_->TakeSent(), testing::IsEmpty()) << "the operation ran";
    // The host lifts the termination before it runs the page's next script.
    // Whether V8 lifts it by itself once the script stopped differs between
    // versions and embeddings: inside node, whose own script lies below the
    // page's on the stack, V8 11.3 keeps it, and every later script would
    // end at once.
    isolate_->CancelTerminateExecution();
    EXPECT_EQ(Run("after"), "nothing");
    // The isolate serves the page's next script.
    EXPECT_EQ(Run("kiv.getSize.call({}).width"), "0");
  }
}

// Set by the page's looping(), as it enters a conversion that never ends.
std::atomic<bool> page_looping{false};

// The host's watchdog on another thread, against a page that loops in a
// conversion and catches whatever comes out of the member: the first
// termination ends it. The watchdog terminates only while the page loops in
// the conversion, once each time it enters it.
TEST_F(TerminationTest, APageLoopingInAConversionStopsAtTheFirstTerminationFromAnotherThread) {
  {
    v8::Isolate::Scope isolate_scope(isolate_);
    v8::HandleScope handle_scope(isolate_);
    Define(context_.Get(isolate_), "looping", [](const v8::FunctionCallbackInfo<v8::Value>&) { page_looping = true; });
  }
  ASSERT_EQ(Run("var absorbed = 0; 'ready'"), "ready");
  page_looping = false;
  std::atomic<bool> done{false};
  std::atomic<int> terminations{0};
  v8::Isolate* isolate = isolate_;
  std::thread watchdog([&] {
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!page_looping.exchange(false)) continue;
      isolate->TerminateExecution();
      ++terminations;
    }
  });
  const std::string result =
      Run("for (;;) {"
          "  try { kiv.transparency = {valueOf() { looping(); for (;;) {} }}; }"
          "  catch (e) { if (++absorbed === 3) break; }"
          "}"
          "absorbed + ' absorbed'");
  done = true;
  watchdog.join();
  isolate_->CancelTerminateExecution();
  EXPECT_EQ(result, "terminated");
  EXPECT_EQ(terminations.load(), 1);
  EXPECT_EQ(Run("absorbed"), "0");
}

}  // namespace
}  // namespace kiv_script_test
