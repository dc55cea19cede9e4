// Text between the library's strings and V8's: the setting strings (UTF-8),
// the application directory (the ANSI code page) and paths handed to the wide
// Win32 interface (UTF-16, surrogate pairs intact).
#ifndef KIV_SCRIPT_TEXT_H_
#define KIV_SCRIPT_TEXT_H_

#include <v8.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kiv {
namespace script {

// Uses a V8 result that the binding deliberately does not examine (a property
// definition's success, say), which a cast to void would not do for GCC.
inline void Unexamined(v8::Maybe<bool>) {}

// UTF-8 text up to its terminating zero; the empty string if V8 cannot hold it.
v8::Local<v8::String> StringFromUtf8(v8::Isolate* isolate, const char* text);

// Text in the process's ANSI code page, the one GetModuleFileNameA writes in.
// The empty string if it cannot be converted.
v8::Local<v8::String> StringFromAnsi(v8::Isolate* isolate, const std::string& text);

// A script string as a terminated wide string for one call. Win32 wide strings
// are UTF-16 code units; where wchar_t is wider (Linux), each unit is widened
// on its own, so surrogate pairs stay pairs.
class WidePath {
 public:
  WidePath() = default;
  WidePath(const WidePath&) = delete;
  WidePath& operator=(const WidePath&) = delete;

  // Copies text; false for an empty string or when memory runs out.
  bool Assign(v8::Isolate* isolate, v8::Local<v8::String> text);

  operator const wchar_t*() const;

 private:
  std::unique_ptr<uint16_t[]> units_;
  std::unique_ptr<wchar_t[]> wide_;  // only where wchar_t is not 16 bits
};

}  // namespace script
}  // namespace kiv

#endif  // KIV_SCRIPT_TEXT_H_
