#include "script/text.h"

#include <windows.h>

#include <new>
#include <vector>

#include "script/v8_versions.h"

namespace kiv {
namespace script {

v8::Local<v8::String> StringFromUtf8(v8::Isolate* isolate, const char* text) {
  v8::Local<v8::String> string;
  if (!v8::String::NewFromUtf8(isolate, text).ToLocal(&string)) return v8::String::Empty(isolate);
  return string;
}

v8::Local<v8::String> StringFromAnsi(v8::Isolate* isolate, const std::string& text) {
  if (text.empty() || text.size() > static_cast<size_t>(INT32_MAX)) {
    return v8::String::Empty(isolate);
  }
  const int length = static_cast<int>(text.size());
  const int wide_length = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (wide_length <= 0) return v8::String::Empty(isolate);
  std::vector<wchar_t> wide(static_cast<size_t>(wide_length));
  if (MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), wide_length) != wide_length) {
    return v8::String::Empty(isolate);
  }
  // The wide characters are UTF-16 code units whatever the width of wchar_t.
  std::vector<uint16_t> units(wide.begin(), wide.end());
  v8::Local<v8::String> string;
  if (!v8::String::NewFromTwoByte(isolate, units.data(), v8::NewStringType::kNormal, wide_length).ToLocal(&string)) {
    return v8::String::Empty(isolate);
  }
  return string;
}

bool WidePath::Assign(v8::Isolate* isolate, v8::Local<v8::String> text) {
  const int length = text->Length();
  if (length == 0) return false;
  const size_t size = static_cast<size_t>(length) + 1;
  units_.reset(new (std::nothrow) uint16_t[size]);
  if (!units_) return false;
  WriteTerminatedUtf16(isolate, text, units_.get(), length);
  if constexpr (sizeof(wchar_t) != sizeof(uint16_t)) {
    wide_.reset(new (std::nothrow) wchar_t[size]);
    if (!wide_) return false;
    for (size_t i = 0; i < size; ++i) wide_[i] = static_cast<wchar_t>(units_[i]);
  }
  return true;
}

WidePath::operator const wchar_t*() const {
  if constexpr (sizeof(wchar_t) == sizeof(uint16_t)) {
    return reinterpret_cast<const wchar_t*>(units_.get());
  } else {
    return wide_.get();
  }
}

}  // namespace script
}  // namespace kiv
