// Figures of the benchmark programs: each is a counter of one benchmark,
// mostly a ratio of two variants measured side by side in one run (Alternate,
// below), printed after the table as the median of the benchmark's rounds
// (its repetitions), with the lowest and highest round and the goal:
//
//   figure: kiv::GetSize / SendMessageW and decoding = 1.012 (0.998 to 1.031 in 15 rounds; goal: at most 1.05) ok
//
// RunFigures is the main of such a program: the console table, then the
// figures; it returns 1 when a figure missed its goal and --kiv_check was
// given (tools/bench.sh --check), else 0.
#ifndef KIV_BENCH_FIGURES_H_
#define KIV_BENCH_FIGURES_H_

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace kiv_bench {

struct Figure {
  std::string text;
  std::string benchmark;  // its name
  std::string counter;    // the counter of that benchmark that is the figure
  double goal = 0;        // the figure must be at most this; 0: reported only
};

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  explicit FigureReporter(std::vector<Figure> figures) : figures_(std::move(figures)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;  // the medians are taken below
      for (const auto& counter : run.counters) {
        rounds_[run.run_name.function_name + "/" + counter.first].push_back(counter.second);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Figure& figure : figures_) {
      auto found = rounds_.find(figure.benchmark + "/" + figure.counter);
      if (found == rounds_.end() || found->second.empty()) {
        std::printf("figure: %s = not measured\n", figure.text.c_str());
        ++missed_;
        continue;
      }
      std::vector<double> rounds = found->second;
      std::sort(rounds.begin(), rounds.end());
      const size_t n = rounds.size();
      const double median = n % 2 == 1 ? rounds[n / 2] : (rounds[n / 2 - 1] + rounds[n / 2]) / 2;
      char spread[96];
      std::snprintf(spread, sizeof spread, "%.3f to %.3f in %zu round%s", rounds.front(), rounds.back(), n,
                    n == 1 ? "" : "s");
      if (figure.goal == 0) {
        std::printf("figure: %s = %.3f (%s; reported)\n", figure.text.c_str(), median, spread);
        continue;
      }
      const bool ok = median <= figure.goal;
      if (!ok) ++missed_;
      std::printf("figure: %s = %.3f (%s; goal: at most %.2f) %s\n", figure.text.c_str(), median, spread, figure.goal,
                  ok ? "ok" : "MISSED");
    }
    std::fflush(stdout);
  }

  int missed() const { return missed_; }

 private:
  std::vector<Figure> figures_;
  std::map<std::string, std::vector<double>> rounds_;  // by "benchmark/counter"
  int missed_ = 0;
};

// The wall clock, for work that another thread or process does too (a send
// to another process's window).
using WallClock = std::chrono::steady_clock;

#if !defined(_WIN32)
// The calling thread's CPU time: what the work cost this thread, whatever
// else a loaded machine runs meanwhile. V8's helper threads are not counted.
struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<ThreadCpuClock, duration>;
  static time_point now() {
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
  }
};
#endif

// One benchmark that runs two variants in turns of `turn` calls each, timed
// apart by Clock, in every iteration, the first variant first in even
// iterations and second in odd ones; `settle` runs before every turn, outside
// the timed region (a full garbage collection, say, so that neither turn pays
// for the other's garbage). Its counter "ratio" is a's time over b's, and
// "a_us" and "b_us" each one's microseconds a call.
// Whatever drifts in the machine (load, clock speed) weighs on both alike,
// which two benchmarks run one after the other cannot promise.
template <typename Clock = WallClock, typename A, typename B, typename Settle>
void Alternate(benchmark::State& state, int turn, A a, B b, Settle settle) {
  typename Clock::duration a_time{};
  typename Clock::duration b_time{};
  bool a_first = true;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      const bool run_a = (pass == 0) == a_first;
      settle();
      const typename Clock::time_point start = Clock::now();
      for (int i = 0; i < turn; ++i) run_a ? a() : b();
      (run_a ? a_time : b_time) += Clock::now() - start;
    }
    a_first = !a_first;
  }
  state.counters["ratio"] = b_time.count() > 0 ? static_cast<double>(a_time.count()) / b_time.count() : 0;
  // And each variant's time a call, in microseconds.
  const double calls = static_cast<double>(state.iterations()) * turn;
  auto microseconds = [](typename Clock::duration time) {
    return std::chrono::duration_cast<std::chrono::duration<double, std::micro>>(time).count();
  };
  state.counters["a_us"] = calls > 0 ? microseconds(a_time) / calls : 0;
  state.counters["b_us"] = calls > 0 ? microseconds(b_time) / calls : 0;
}

template <typename Clock = WallClock, typename A, typename B>
void Alternate(benchmark::State& state, int turn, A a, B b) {
  Alternate<Clock>(state, turn, a, b, [] {});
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
