// Hostile script input: every member and setter of "kiv" against Symbols,
// BigInts, Proxies whose traps throw, revoked Proxies, conversions that throw
// or call back into kiv, numbers at the edges of int32, 10 MB strings and
// lone surrogates, with primitives, frozen objects and proxies as receivers.
// The corpus and its rules are in hostile_corpus.h; what the host's windows
// receive is counted by a subclass of each of them.
#include <gmock/gmock.h>
#include <v8.h>
#include <windows.h>

#include <optional>
#include <string>

#include "form/protocol.h"
#include "hostile_corpus.h"
#include "hostile_host.h"
#include "script_test.h"

namespace kiv_script_test {
namespace {

using testing::StartsWith;

// Fixed, so every run makes the same calls; the sweep before the drawn calls
// does not depend on it.
constexpr int kSeed = 20240611;
constexpr int kDrawnCalls = 20000;

class HostileInputTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Start();
  }
  void TearDown() override {
    host_.reset();
    ScriptTest::TearDown();
  }

  // A fresh host, object and corpus in this test's context.
  void Start() {
    host_.reset();
    host_.emplace();
    host_->Answer(Role::kMain, kiv::FM_GET_SIZE, static_cast<LRESULT>(Pair(640, 480)));
    CountMessagesOf(*host_);
    SetupKiv();
    {
      v8::Isolate::Scope isolate_scope(isolate_);
      v8::HandleScope handle_scope(isolate_);
      DefineTakeMessages(isolate_, context_.Get(isolate_));
    }
    ASSERT_EQ(Run(kHostileCorpus), "undefined");
  }

  // The outcome of `call` (hostile.sweep() or hostile.draw(...)): "clean
  // <calls> <digest>", or the violations.
  std::string Outcome(const std::string& call) {
    return Run("(() => { const r = hostile." + call +
               "; return r.violations.length === 0 ? 'clean ' + r.calls + ' ' + r.digest"
               " : r.violations.length + ' violations:\\n' + r.violations.slice(0, 40).join('\\n'); })()");
  }
  static std::string Draw(int seed, int count) {
    return "draw(" + std::to_string(seed) + ", " + std::to_string(count) + ")";
  }

  std::optional<Host> host_;
};

TEST_F(HostileInputTest, NoMemberCrashesThrowsOfItsOwnOrActsOnAHandleItCouldNotRead) {
  EXPECT_THAT(Outcome("sweep()"), StartsWith("clean "));
  EXPECT_THAT(Outcome(Draw(kSeed, kDrawnCalls)), StartsWith("clean "));
  // The host's windows outlived it all and still answer.
  EXPECT_EQ(Run("JSON.stringify(kiv.getSize())"), R"({"width":640,"height":480})");
}

TEST_F(HostileInputTest, AFixedSeedMakesTheSameCalls) {
  const std::string first = Outcome(Draw(kSeed, 3000));
  ASSERT_THAT(first, StartsWith("clean "));
  const std::string other_seed = Outcome(Draw(kSeed + 1, 3000));
  TearDown();
  ScriptTest::SetUp();
  Start();
  EXPECT_EQ(Outcome(Draw(kSeed, 3000)), first);
  EXPECT_NE(other_seed, first);
}

}  // namespace
}  // namespace kiv_script_test
