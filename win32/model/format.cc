// user32: wsprintfW and wvsprintfW, the formatting of the Win32 API (not the C runtime's):
// %[-][#][0][width][.precision][h|l]type with the types c C d i u x X s S p
// and %%. No floating point and no '*' width, as in user32; the output stops
// at 1024 characters with the terminator.
#include <cstdarg>
#include <string>

#include "model/internal.h"

using namespace win32model;

namespace win32model {
namespace {

constexpr size_t kMaxOutput = 1024;  // with the terminator

struct Conversion {
  bool left = false;       // '-'
  bool alternate = false;  // '#': 0x before hexadecimal digits
  bool zero = false;       // '0': pad numbers with zeros
  size_t width = 0;
  int precision = -1;  // digits for numbers, characters for strings
  char size = 0;       // 'h' or 'l'
  wchar_t type = 0;
};

// Reads "[-][#][0][width][.precision][h|l]type" after a '%'.
const wchar_t* ParseConversion(const wchar_t* format, Conversion* conversion) {
  for (;; ++format) {
    if (*format == L'-') {
      conversion->left = true;
    } else if (*format == L'#') {
      conversion->alternate = true;
    } else if (*format == L'0') {
      conversion->zero = true;
    } else {
      break;
    }
  }
  while (*format >= L'0' && *format <= L'9') conversion->width = conversion->width * 10 + (*format++ - L'0');
  if (*format == L'.') {
    conversion->precision = 0;
    for (++format; *format >= L'0' && *format <= L'9'; ++format) {
      conversion->precision = conversion->precision * 10 + (*format - L'0');
    }
  }
  if (*format == L'h' || *format == L'l') conversion->size = static_cast<char>(*format++);
  conversion->type = *format;
  return *format != 0 ? format + 1 : format;
}

std::wstring FromAnsi(const char* text, size_t length) {
  std::wstring out;
  if (length == 0) return out;
  out.resize(length);
  int count = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), &out[0], static_cast<int>(length));
  out.resize(count > 0 ? static_cast<size_t>(count) : 0);
  return out;
}

std::wstring Digits(unsigned long long value, unsigned base, bool upper) {
  const wchar_t* digits = upper ? L"0123456789ABCDEF" : L"0123456789abcdef";
  std::wstring out;
  do {
    out.insert(out.begin(), digits[value % base]);
    value /= base;
  } while (value != 0);
  return out;
}

// A number's text: sign or 0x prefix, then at least `precision` digits, then
// padding to the width (zeros go between the prefix and the digits).
std::wstring FormatNumber(const Conversion& conversion, unsigned long long magnitude, bool negative, unsigned base,
                          bool upper) {
  std::wstring digits = Digits(magnitude, base, upper);
  if (conversion.precision >= 0 && digits.size() < static_cast<size_t>(conversion.precision)) {
    digits.insert(0, static_cast<size_t>(conversion.precision) - digits.size(), L'0');
  }
  std::wstring prefix = negative ? L"-" : L"";
  if (conversion.alternate && base == 16 && magnitude != 0) prefix = upper ? L"0X" : L"0x";
  size_t length = prefix.size() + digits.size();
  if (length < conversion.width && conversion.zero && !conversion.left)
    digits.insert(0, conversion.width - length, L'0');
  return prefix + digits;
}

void Append(std::wstring& out, const Conversion& conversion, const std::wstring& text) {
  size_t pad = text.size() < conversion.width ? conversion.width - text.size() : 0;
  if (!conversion.left) out.append(pad, L' ');
  out += text;
  if (conversion.left) out.append(pad, L' ');
}

std::wstring Format(const wchar_t* format, va_list arguments) {
  std::wstring out;
  while (*format != 0) {
    if (*format != L'%') {
      out += *format++;
      continue;
    }
    Conversion conversion;
    format = ParseConversion(format + 1, &conversion);
    switch (conversion.type) {
      case L'%': out += L'%'; break;
      case L'c':
      case L'C': {
        // %c is a WCHAR in wsprintfW, %C (or %hc) an ANSI character.
        int value = va_arg(arguments, int);
        bool narrow = conversion.size == 'h' || (conversion.type == L'C' && conversion.size != 'l');
        if (narrow) {
          char byte = static_cast<char>(value);
          Append(out, conversion, FromAnsi(&byte, 1));
        } else {
          Append(out, conversion, std::wstring(1, static_cast<wchar_t>(value)));
        }
        break;
      }
      case L's':
      case L'S': {
        // %s is a wide string in wsprintfW, %S (or %hs) an ANSI one.
        bool narrow = conversion.size == 'h' || (conversion.type == L'S' && conversion.size != 'l');
        std::wstring text;
        if (narrow) {
          const char* value = va_arg(arguments, const char*);
          if (value == nullptr) value = "(null)";
          size_t length = 0;
          while (value[length] != 0 && (conversion.precision < 0 || length < static_cast<size_t>(conversion.precision)))
            ++length;
          text = FromAnsi(value, length);
        } else {
          const wchar_t* value = va_arg(arguments, const wchar_t*);
          if (value == nullptr) value = L"(null)";
          text = value;
          if (conversion.precision >= 0 && text.size() > static_cast<size_t>(conversion.precision))
            text.resize(conversion.precision);
        }
        Append(out, conversion, text);
        break;
      }
      case L'd':
      case L'i': {
        long long value = conversion.size == 'l' ? va_arg(arguments, long) : va_arg(arguments, int);
        // LONG is 32 bits on Windows whatever the word size.
        value = static_cast<LONG>(value);
        unsigned long long magnitude =
            value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        Append(out, conversion, FormatNumber(conversion, magnitude, value < 0, 10, false));
        break;
      }
      case L'u':
      case L'x':
      case L'X': {
        unsigned long long value =
            conversion.size == 'l' ? va_arg(arguments, unsigned long) : va_arg(arguments, unsigned int);
        value = static_cast<DWORD>(value);
        unsigned base = conversion.type == L'u' ? 10 : 16;
        Append(out, conversion, FormatNumber(conversion, value, false, base, conversion.type == L'X'));
        break;
      }
      case L'p': {
        // A pointer: upper-case hexadecimal, as many digits as it has.
        auto value = reinterpret_cast<uintptr_t>(va_arg(arguments, void*));
        Conversion digits = conversion;
        digits.precision = static_cast<int>(sizeof(void*) * 2);
        Append(out, conversion, FormatNumber(digits, value, false, 16, true));
        break;
      }
      case 0: break;  // a '%' at the end prints nothing
      default:
        out += conversion.type;  // an unknown type prints as itself
        break;
    }
  }
  if (out.size() > kMaxOutput - 1) out.resize(kMaxOutput - 1);
  return out;
}

}  // namespace
}  // namespace win32model

extern "C" {

// Both return the number of characters written, without the terminator.
int WINAPI wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list arguments) {
  if (buffer == nullptr || format == nullptr) return 0;
  std::wstring text = Format(format, arguments);
  text.copy(buffer, text.size());
  buffer[text.size()] = 0;
  return static_cast<int>(text.size());
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int written = wvsprintfW(buffer, format, arguments);
  va_end(arguments);
  return written;
}

}  // extern "C"
