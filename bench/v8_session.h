// V8 as a benchmark program starts it: the default platform and one isolate,
// disposed of in the reverse order when the session ends.
#ifndef KIV_BENCH_V8_SESSION_H_
#define KIV_BENCH_V8_SESSION_H_

#include <libplatform/libplatform.h>
#include <v8.h>

#include <memory>

namespace kiv_bench {

class V8Session {
 public:
  V8Session() : platform_(v8::platform::NewDefaultPlatform()) {
    v8::V8::InitializePlatform(platform_.get());
    v8::V8::Initialize();
    v8::Isolate::CreateParams params;
    params.array_buffer_allocator_shared.reset(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
    isolate_ = v8::Isolate::New(params);
  }
  ~V8Session() {
    isolate_->Dispose();
    v8::V8::Dispose();
    v8::V8::DisposePlatform();
  }
  V8Session(const V8Session&) = delete;
  V8Session& operator=(const V8Session&) = delete;

  v8::Isolate* isolate() const { return isolate_; }

 private:
  std::unique_ptr<v8::Platform> platform_;
  v8::Isolate* isolate_ = nullptr;
};

}  // namespace kiv_bench

#endif  // KIV_BENCH_V8_SESSION_H_
