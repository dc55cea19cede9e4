// The Win32 model: the Desktop Window Manager types of <dwmapi.h>. The
// functions live in the model's dwmapi module, reached only through
// LoadLibraryW(L"dwmapi.dll") and GetProcAddress, as the library binds them.
#ifndef WIN32MODEL_DWMAPI_H_
#define WIN32MODEL_DWMAPI_H_

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _MARGINS {
  int cxLeftWidth;
  int cxRightWidth;
  int cyTopHeight;
  int cyBottomHeight;
} MARGINS, *PMARGINS;

#define DWM_BB_ENABLE 0x00000001
#define DWM_BB_BLURREGION 0x00000002
#define DWM_BB_TRANSITIONONMAXIMIZED 0x00000004

typedef struct _DWM_BLURBEHIND {
  DWORD dwFlags;
  BOOL fEnable;
  HRGN hRgnBlur;
  BOOL fTransitionOnMaximized;
} DWM_BLURBEHIND, *PDWM_BLURBEHIND;

#ifdef __cplusplus
}
#endif

#endif  // WIN32MODEL_DWMAPI_H_
