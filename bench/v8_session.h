// V8 as a benchmark program gets it: an isolate from the program's embedding
// (its own platform and isolate, or node's isolate inside node; see
// embedding/), given back when the session ends.
#ifndef KIV_BENCH_V8_SESSION_H_
#define KIV_BENCH_V8_SESSION_H_

#include <v8.h>

#include "embedding/embedding.h"

namespace kiv_bench {

class V8Session {
 public:
  V8Session() : isolate_(kiv_embedding::AcquireIsolate()) {}
  ~V8Session() { kiv_embedding::ReleaseIsolate(isolate_); }
  V8Session(const V8Session&) = delete;
  V8Session& operator=(const V8Session&) = delete;

  v8::Isolate* isolate() const { return isolate_; }

 private:
  v8::Isolate* isolate_ = nullptr;
};

}  // namespace kiv_bench

#endif  // KIV_BENCH_V8_SESSION_H_
