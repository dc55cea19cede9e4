// The embedding of a program that starts V8 itself: one platform for the
// process, started at the first isolate and shut down when the process ends.
#include <libplatform/libplatform.h>
#include <v8.h>

#include <memory>

#include "embedding/embedding.h"

namespace kiv_embedding {
namespace {

// V8 and its platform, from the first isolate to the end of the process.
class Started {
 public:
  Started() : platform_(v8::platform::NewDefaultPlatform()) {
    v8::V8::InitializePlatform(platform_.get());
    v8::V8::Initialize();
  }
  ~Started() {
    v8::V8::Dispose();
    v8::V8::DisposePlatform();
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

 private:
  std::unique_ptr<v8::Platform> platform_;
};

}  // namespace

v8::Isolate* NewIsolate() {
  static Started started;
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator_shared.reset(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
  return v8::Isolate::New(params);
}

void DisposeIsolate(v8::Isolate* isolate) { isolate->Dispose(); }

v8::Isolate* AcquireIsolate() { return NewIsolate(); }

void ReleaseIsolate(v8::Isolate* isolate) { DisposeIsolate(isolate); }

}  // namespace kiv_embedding
