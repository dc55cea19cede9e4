// Figures of the benchmark programs: each is a ratio of two variants measured
// side by side in one run, either two benchmarks (their median real or CPU
// times over repetitions run in random interleaving) or one that alternates
// both (Alternate, below: the median of its counter), or another counter of
// one benchmark, printed after the table with its goal:
//
//   figure: kiv::GetSize / SendMessageW and decoding = 1.012 (goal: at most 1.05) ok
//
// RunFigures is the main of such a program: the console table, then the
// figures; it returns 1 when a figure missed its goal and --kiv_check was
// given (tools/bench.sh --check), else 0.
#ifndef KIV_BENCH_FIGURES_H_
#define KIV_BENCH_FIGURES_H_

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace kiv_bench {

struct Figure {
  std::string text;
  std::string numerator;    // a benchmark's name
  std::string denominator;  // another's; empty: the numerator's `counter` is the figure
  std::string counter;
  double goal = 0;  // the figure must be at most this; 0: reported only
  // Ratios of the calling thread's CPU times instead of real times: steadier on
  // a loaded machine, and right for work that stays on the benchmark's thread.
  bool cpu_time = false;
};

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  explicit FigureReporter(std::vector<Figure> figures) : figures_(std::move(figures)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      // The median of repetitions, or the single run of a benchmark without.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && (run.run_type != Run::RT_Iteration || medians_.count(name) != 0)) continue;
      if (median) medians_[name] = true;
      real_[name] = run.GetAdjustedRealTime();
      cpu_[name] = run.GetAdjustedCPUTime();
      for (const auto& counter : run.counters) counters_[name + "/" + counter.first] = counter.second;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Figure& figure : figures_) {
      double value = 0;
      if (!Value(figure, &value)) {
        std::printf("figure: %s = not measured\n", figure.text.c_str());
        ++missed_;
        continue;
      }
      const bool ok = figure.goal == 0 || value <= figure.goal;
      if (!ok) ++missed_;
      if (figure.goal == 0) {
        std::printf("figure: %s = %.3f (reported)\n", figure.text.c_str(), value);
      } else {
        std::printf("figure: %s = %.3f (goal: at most %.2f) %s\n", figure.text.c_str(), value, figure.goal,
                    ok ? "ok" : "MISSED");
      }
    }
    std::fflush(stdout);
  }

  int missed() const { return missed_; }

 private:
  bool Value(const Figure& figure, double* value) const {
    if (figure.denominator.empty()) {
      auto counter = counters_.find(figure.numerator + "/" + figure.counter);
      if (counter == counters_.end()) return false;
      *value = counter->second;
      return true;
    }
    const std::map<std::string, double>& times = figure.cpu_time ? cpu_ : real_;
    auto numerator = times.find(figure.numerator);
    auto denominator = times.find(figure.denominator);
    if (numerator == times.end() || denominator == times.end() || denominator->second <= 0) {
      return false;
    }
    *value = numerator->second / denominator->second;
    return true;
  }

  std::vector<Figure> figures_;
  std::map<std::string, bool> medians_;
  std::map<std::string, double> real_;
  std::map<std::string, double> cpu_;
  std::map<std::string, double> counters_;
  int missed_ = 0;
};

// One benchmark that runs two variants in turns of `turn` calls each, timed
// apart, in every iteration, the first variant first in even iterations and
// second in odd ones; its counter "ratio" is a's time over b's. Whatever
// drifts in the machine (load, clock speed) weighs on both alike, which two
// benchmarks run one after the other cannot promise.
template <typename A, typename B>
void Alternate(benchmark::State& state, int turn, A a, B b) {
  using Clock = std::chrono::steady_clock;
  Clock::duration a_time{};
  Clock::duration b_time{};
  bool a_first = true;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      const bool run_a = (pass == 0) == a_first;
      const Clock::time_point start = Clock::now();
      for (int i = 0; i < turn; ++i) run_a ? a() : b();
      (run_a ? a_time : b_time) += Clock::now() - start;
    }
    a_first = !a_first;
  }
  state.counters["ratio"] = b_time.count() > 0 ? static_cast<double>(a_time.count()) / b_time.count() : 0;
}

// Runs the registered benchmarks, repetitions interleaved at random unless the
// command line says otherwise, and prints the figures.
inline int RunFigures(int argc, char** argv, std::vector<Figure> figures) {
  bool check = false;
  std::vector<char*> arguments;
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--kiv_check") == 0) {
      check = true;
      continue;
    }
    arguments.push_back(argv[i]);
    if (i == 0) arguments.push_back(interleave);
  }
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  FigureReporter reporter(std::move(figures));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return check && reporter.missed() > 0 ? 1 : 0;
}

}  // namespace kiv_bench

#endif  // KIV_BENCH_FIGURES_H_
