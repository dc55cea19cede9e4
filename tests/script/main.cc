// One V8 platform for the whole test process, as a host has one.
#include <gmock/gmock.h>
#include <libplatform/libplatform.h>
#include <v8.h>

#include <memory>

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  std::unique_ptr<v8::Platform> platform = v8::platform::NewDefaultPlatform();
  v8::V8::InitializePlatform(platform.get());
  v8::V8::Initialize();
  const int result = RUN_ALL_TESTS();
  v8::V8::Dispose();
  v8::V8::DisposePlatform();
  return result;
}
