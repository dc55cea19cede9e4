// Form state and activation. Everything but SetAsParentForm and Terminate
// calls Win32 directly on the handle it is given, so it works on any
// top-level window, in this process or another; a broadcast handle names none. No state is kept: a form's
// state is read from the window every time.
#include "form/protocol.h"
#include "form/window_handle.h"
#include "include/kiv.h"

namespace kiv {
namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// SW_SHOWNORMAL brings a form that was maximised when it was minimised back
// maximised, as every restore does; a second call then restores it for
// real, so that asking for NORMAL never leaves the form maximised.
void ShowNormally(HWND form) {
  ShowWindow(form, SW_SHOWNORMAL);
  if (IsZoomed(form)) ShowWindow(form, SW_SHOWNORMAL);
}

// Covers the form's monitor exactly. A minimised or maximised form is
// restored first: Win32 keeps a minimised window where it is, and a
// maximised one would stay maximised over the monitor, read MAXIMIZED and
// ignore a later request to maximise.
void CoverMonitor(HWND form) {
  if (IsIconic(form) || IsZoomed(form)) ShowNormally(form);
  RECT monitor = GetMonitorInformation(form).rcMonitor;
  SetWindowPos(form, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left, monitor.bottom - monitor.top,
               SWP_SHOWWINDOW);
}

}  // namespace

FormState GetState(HWND form) {
  form = OneWindowOrNull(form);
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  GetWindowPlacement(form, &placement);
  if (placement.showCmd == SW_SHOWMAXIMIZED) return MAXIMIZED;
  FormState state = placement.showCmd == SW_SHOWMINIMIZED ? MINIMIZED : NORMAL;
  RECT monitor = GetMonitorInformation(form).rcMonitor;
  RECT rect = {};
  // A handle with no window rectangle never reads as covering a monitor.
  if (GetWindowRect(form, &rect) && SameRect(rect, monitor)) return FULLSCREEN;
  return state;
}

void SetState(HWND form, FormState state, bool allowFullScreen) {
  form = OneWindowOrNull(form);
  if (!allowFullScreen && (state == FULLSCREEN || GetState(form) == FULLSCREEN)) return;
  WPARAM size_type = SIZE_RESTORED;
  switch (state) {
    case MINIMIZED:
      ShowWindow(form, SW_SHOWMINIMIZED);
      UpdateWindow(form);
      size_type = SIZE_MINIMIZED;
      break;
    case MAXIMIZED:
      ShowWindow(form, SW_SHOWMAXIMIZED);
      UpdateWindow(form);
      size_type = SIZE_MAXIMIZED;
      break;
    case FULLSCREEN:
      CoverMonitor(form);
      size_type = SIZE_MAXIMIZED;
      break;
    default:  // NORMAL, HIDDEN and any other value
      ShowNormally(form);
      UpdateWindow(form);
      break;
  }
  // The host restores its own layout when it sees this. Posted to a null
  // handle it would land in the calling thread's queue as a thread message,
  // so a null form gets none.
  if (form != nullptr) PostMessageW(form, WM_SIZE, size_type, 0);
}

bool IsFormActivated(HWND form) { return form != nullptr && form == GetActiveWindow(); }

void SetAsParentForm(HWND window, bool flag) { SendFormMessage(window, FM_SET_PARENT_FORM, FlagArgument(flag), 0); }

int SetTopMost(HWND form, bool topMost) {
  return SetWindowPos(OneWindowOrNull(form), topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                      SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
}

int IsTopMost(HWND form) { return GetWindowLongW(OneWindowOrNull(form), GWL_EXSTYLE) & WS_EX_TOPMOST; }

bool IsFormEnabled(HWND form) { return IsWindowEnabled(OneWindowOrNull(form)) != FALSE; }

void SetFormEnable(HWND form, HWND /*reserved*/, int enable) { EnableWindow(OneWindowOrNull(form), enable); }

int FocusForm(HWND form) { return SetForegroundWindow(OneWindowOrNull(form)); }

bool Terminate(HWND form) { return SendFormMessage(form, FM_TERMINATE) != 0; }

void CancelMode(HWND form) { SendFormMessage(form, WM_CANCELMODE); }

}  // namespace kiv
