// What building the "kiv" object costs next to the context it lives in: V8's
// Context::New alone, against Context::New followed by SetupKivObject, in one
// run. The host's four windows exist, so the lookups find what a page finds.
// Both run in repetitions interleaved at random, so that a machine whose load
// drifts weighs on both alike; after the table the program prints the ratio
//   (median context with kiv - median context alone) / median context alone
// of their real times, and of their CPU times (the calling thread's, which a
// loaded machine disturbs less).
#include <benchmark/benchmark.h>
#include <libplatform/libplatform.h>
#include <v8.h>
#include <windows.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "include/kiv.h"

namespace {

v8::Isolate* isolate = nullptr;

constexpr char kContextAlone[] = "ContextNew";
constexpr char kContextWithKiv[] = "ContextNewAndSetupKivObject";
constexpr int kRepetitions = 12;

void ContextNew(benchmark::State& state) {
  for (auto _ : state) {
    v8::HandleScope handle_scope(isolate);
    benchmark::DoNotOptimize(v8::Context::New(isolate));
  }
}
BENCHMARK(ContextNew)->Name(kContextAlone)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

void ContextNewAndSetupKivObject(benchmark::State& state) {
  for (auto _ : state) {
    v8::HandleScope handle_scope(isolate);
    v8::Local<v8::Context> context = v8::Context::New(isolate);
    v8::Context::Scope context_scope(context);
    benchmark::DoNotOptimize(kiv::SetupKivObject(context->Global()));
  }
}
BENCHMARK(ContextNewAndSetupKivObject)
    ->Name(kContextWithKiv)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);

// The console table, then the ratio of the two benchmarks' median real times.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        real_[run.run_name.function_name] = run.GetAdjustedRealTime();
        cpu_[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double real = Ratio(real_);
    const double cpu = Ratio(cpu_);
    if (real < 0 || cpu < 0) return;
    std::printf("SetupKivObject costs %.3f of a context in real time, %.3f in CPU time "
                "(goal: at most 0.25)\n",
                real, cpu);
  }

 private:
  // The object's share of the context, or -1 without both medians.
  static double Ratio(const std::map<std::string, double>& times) {
    auto alone = times.find(kContextAlone);
    auto with_kiv = times.find(kContextWithKiv);
    if (alone == times.end() || with_kiv == times.end() || alone->second <= 0) return -1;
    return (with_kiv->second - alone->second) / alone->second;
  }

  std::map<std::string, double> real_;
  std::map<std::string, double> cpu_;
};

// The windows a host registers under this process's id.
void CreateHostWindows() {
  wchar_t main_class[32];
  wchar_t browser_class[40];
  wsprintfW(main_class, L"KIVCLIENT%X", GetCurrentProcessId());
  wsprintfW(browser_class, L"CefBrowserWindow%X", GetCurrentProcessId());
  HWND parent = nullptr;
  const wchar_t* classes[] = {main_class, browser_class, L"Chrome_WidgetWin_0",
                              L"Chrome_RenderWidgetHostHWND"};
  for (const wchar_t* name : classes) {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.lpszClassName = name;
    RegisterClassExW(&window_class);
    parent = CreateWindowExW(0, name, L"", parent == nullptr ? WS_OVERLAPPEDWINDOW : WS_CHILD, 0,
                             0, 800, 600, parent, nullptr, nullptr, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Interleaving is the default here; a flag on the command line still wins.
  std::vector<char*> arguments(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  std::unique_ptr<v8::Platform> platform = v8::platform::NewDefaultPlatform();
  v8::V8::InitializePlatform(platform.get());
  v8::V8::Initialize();
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator_shared.reset(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
  isolate = v8::Isolate::New(params);
  CreateHostWindows();
  {
    v8::Isolate::Scope isolate_scope(isolate);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();
  isolate->Dispose();
  v8::V8::Dispose();
  v8::V8::DisposePlatform();
  return 0;
}
