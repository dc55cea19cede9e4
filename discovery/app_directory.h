// The executable's directory and file tests behind CanUseNode, kept inside
// the library.
#ifndef KIV_DISCOVERY_APP_DIRECTORY_H_
#define KIV_DISCOVERY_APP_DIRECTORY_H_

#include <string>

namespace kiv {

// The wide directory of the executable (its module file name up to the last
// backslash), or empty when that name cannot be read or does not fit in
// MAX_PATH characters.
std::wstring GetExecutableDirectory();

// True when GetFileAttributesW finds path, a directory included.
bool FileExists(const std::wstring& path);

}  // namespace kiv

#endif  // KIV_DISCOVERY_APP_DIRECTORY_H_
