// The executable's directory and file tests behind CanUseNode, kept inside
// the library.
#ifndef KIV_DISCOVERY_APP_DIRECTORY_H_
#define KIV_DISCOVERY_APP_DIRECTORY_H_

#include <windows.h>

#include <string>

namespace kiv {

// The position of the last backslash character of a narrow path in
// code_page, or npos. In the double-byte code pages (932, 936, 949, 950) the
// byte 0x5C is also the second byte of many characters (ソ is 83 5C, 表 is
// 95 5C), which a search for the byte would take for a separator.
size_t LastSeparatorOf(const std::string& path, UINT code_page);

// The wide directory of the executable (its module file name up to the last
// backslash), or empty when that name cannot be read or does not fit in
// MAX_PATH characters.
std::wstring GetExecutableDirectory();

// True when GetFileAttributesW finds path, a directory included.
bool FileExists(const std::wstring& path);

}  // namespace kiv

#endif  // KIV_DISCOVERY_APP_DIRECTORY_H_
