// libFuzzer over the hostile corpus (tests/script/hostile_corpus.h): the
// fuzzer's bytes choose the member, the receiver and the arguments of each
// call; a violation of the corpus's rules aborts, as a crash does.
//
//   tools/fuzz.sh [seconds]
#include <v8.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "embedding/embedding.h"
#include "hostile_corpus.h"
#include "hostile_host.h"
#include "include/kiv.h"
#include "model/control.h"
#include "script_test.h"

namespace {

using kiv_script_test::Host;

v8::Isolate* isolate = nullptr;
v8::Global<v8::Context>* context = nullptr;
v8::Global<v8::Function>* from_bytes = nullptr;

// One platform, isolate, host and context for the whole run, as a host keeps
// them; every input is a page's script calling into the same object.
void Start() {
  isolate = kiv_embedding::AcquireIsolate();
  // Kept to the end of the process, like the isolate.
  Host* host = new Host;
  kiv_script_test::CountMessagesOf(*host);
  v8::Isolate::Scope isolate_scope(isolate);
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Context> local = v8::Context::New(isolate);
  v8::Context::Scope context_scope(local);
  kiv::SetupKivObject(local->Global());
  kiv_script_test::DefineTakeMessages(isolate, local);
  v8::Local<v8::String> source = v8::String::NewFromUtf8(isolate, kiv_script_test::kHostileCorpus).ToLocalChecked();
  v8::Script::Compile(local, source).ToLocalChecked()->Run(local).ToLocalChecked();
  v8::Local<v8::Value> code =
      v8::Script::Compile(local, v8::String::NewFromUtf8Literal(isolate, "(bytes) => hostile.fromBytes(bytes)"))
          .ToLocalChecked()
          ->Run(local)
          .ToLocalChecked();
  context = new v8::Global<v8::Context>(isolate, local);
  from_bytes = new v8::Global<v8::Function>(isolate, code.As<v8::Function>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (isolate == nullptr) Start();
  v8::Isolate::Scope isolate_scope(isolate);
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Context> local = context->Get(isolate);
  v8::Context::Scope context_scope(local);
  v8::Local<v8::ArrayBuffer> buffer = v8::ArrayBuffer::New(isolate, size);
  if (size > 0) std::memcpy(buffer->Data(), data, size);
  v8::Local<v8::Value> argument = v8::Uint8Array::New(buffer, 0, size);
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Value> result;
  if (!from_bytes->Get(isolate)->Call(local, local->Global(), 1, &argument).ToLocal(&result)) {
    v8::String::Utf8Value error(isolate, try_catch.Exception());
    std::fprintf(stderr, "the corpus's driver threw: %s\n", *error ? *error : "?");
    std::abort();
  }
  v8::Local<v8::Value> violations =
      result.As<v8::Object>()->Get(local, v8::String::NewFromUtf8Literal(isolate, "violations")).ToLocalChecked();
  if (violations.As<v8::Array>()->Length() > 0) {
    v8::String::Utf8Value text(isolate, violations);
    std::fprintf(stderr, "violations: %s\n", *text ? *text : "?");
    std::abort();
  }
  return 0;
}
