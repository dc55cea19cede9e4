// The Win32 model: the path service of <shlwapi.h>.
#ifndef WIN32MODEL_SHLWAPI_H_
#define WIN32MODEL_SHLWAPI_H_

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

WIN32MODEL_API BOOL WINAPI PathRemoveFileSpecW(LPWSTR path);

#ifdef __cplusplus
}
#endif

#endif  // WIN32MODEL_SHLWAPI_H_
