// What building the "kiv" object costs next to the context it lives in: V8's
// Context::New alone, against Context::New followed by SetupKivObject, in one
// run, in a single-process host and in a multi-process one (where the page's
// process looks its windows up under its parent's id). The host's four
// windows exist, so the lookups find what a page finds. Both variants run in
// turns inside every iteration (kiv_bench::Alternate), so that a machine
// whose load drifts weighs on both alike; the figure is the object's share of
// a context,
//   (time of context with kiv - time of context alone) / time of context alone,
// in CPU time of this thread. A full garbage collection before every turn,
// outside the timed region, keeps the collection of one turn's garbage out
// of the next: what is timed is building, not V8 collecting what a turn
// before left. A turn is 32 contexts, some 25 ms. A host gives the object to
// every context it makes, so SetupKivObject runs with its code and V8's
// template paths warm; turns of 4 made the first contexts of every turn bring
// them back into the caches, which raised the share by about 0.08.
#include <benchmark/benchmark.h>
#include <v8.h>
#include <windows.h>

#include <memory>

#include "figures.h"
#include "host_windows.h"
#include "v8_session.h"
#include "include/kiv.h"
#include "model/control.h"

namespace {

v8::Isolate* isolate = nullptr;

void NewContext() {
  v8::HandleScope handle_scope(isolate);
  benchmark::DoNotOptimize(v8::Context::New(isolate));
}

void NewContextWithKiv() {
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Context> context = v8::Context::New(isolate);
  v8::Context::Scope context_scope(context);
  benchmark::DoNotOptimize(kiv::SetupKivObject(context->Global()));
}

void CollectAll() { isolate->LowMemoryNotification(); }

template <bool kSingleProcess>
void ContextWithKivInTurnsWithContextAlone(benchmark::State& state) {
  kiv::SetSingleProcess(kSingleProcess);
  kiv_bench::Alternate<kiv_bench::ThreadCpuClock>(state, 32, NewContextWithKiv, NewContext, CollectAll);
  kiv::SetSingleProcess(true);
  state.counters["share"] = state.counters["ratio"] - 1;
}
// Eight iterations a round whatever --benchmark_min_time says: a round of
// one turn each (a --quick run's) scattered the share from -0.2 to 0.6.
BENCHMARK(ContextWithKivInTurnsWithContextAlone<true>)
    ->Name("ContextWithKivInTurnsWithContextAlone")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->Repetitions(12);
BENCHMARK(ContextWithKivInTurnsWithContextAlone<false>)
    ->Name("MultiProcessContextWithKivInTurnsWithContextAlone")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->Repetitions(12);

// A host's windows under process_id, owned by that process.
void CreateHostWindowsOf(DWORD process_id) {
  win32model::control::SetCreatingProcessId(process_id == GetCurrentProcessId() ? 0 : process_id);
  kiv_bench::CreateHostWindows(process_id, DefWindowProcW);
  win32model::control::SetCreatingProcessId(0);
}

}  // namespace

int kiv_embedding::ProgramMain(int argc, char** argv) {
  kiv_bench::V8Session v8_session;
  isolate = v8_session.isolate();
  // A single-process host's windows, and a multi-process host's, whose main
  // process started this one.
  CreateHostWindowsOf(GetCurrentProcessId());
  CreateHostWindowsOf(static_cast<DWORD>(kiv::GetMainProcessID()));
  int result = 0;
  {
    v8::Isolate::Scope isolate_scope(isolate);
    result = kiv_bench::RunFigures(argc, argv,
                                   {{"SetupKivObject / Context::New alone, the object's share of its context",
                                     "ContextWithKivInTurnsWithContextAlone", "share", 0.20},
                                    {"the same in a multi-process host (SingleProcess false)",
                                     "MultiProcessContextWithKivInTurnsWithContextAlone", "share", 0.25}});
  }
  return result;
}
