// The Win32 model: the application desktop toolbar (appbar) query of
// <shellapi.h>.
#ifndef WIN32MODEL_SHELLAPI_H_
#define WIN32MODEL_SHELLAPI_H_

#include <windows.h>

// SHAppBarMessage's messages and the edges of a monitor.
#define ABM_GETSTATE 0x00000004
#define ABM_GETAUTOHIDEBAR 0x00000007
#define ABM_GETAUTOHIDEBAREX 0x0000000B
#define ABE_LEFT 0
#define ABE_TOP 1
#define ABE_RIGHT 2
#define ABE_BOTTOM 3

typedef struct _AppBarData {
  DWORD cbSize;
  HWND hWnd;
  UINT uCallbackMessage;
  UINT uEdge;
  RECT rc;
  LPARAM lParam;
} APPBARDATA, *PAPPBARDATA;

#ifdef __cplusplus
extern "C" {
#endif

WIN32MODEL_API UINT_PTR WINAPI SHAppBarMessage(DWORD message, PAPPBARDATA data);

#ifdef __cplusplus
}
#endif

#endif  // WIN32MODEL_SHELLAPI_H_
