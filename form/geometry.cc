// Form geometry and limits. Size, position, limits, popups and the maximised
// border width are the host's to keep: they travel as form messages. The
// monitor and its work area come straight from Win32.
#include "form/protocol.h"
#include "form/window_handle.h"
#include "include/kiv.h"

namespace kiv {
namespace {

SIZE SizeOf(LRESULT answer) {
  Pair pair = ReadPair(answer);
  return SIZE{pair.first, pair.second};
}

POINT PointOf(LRESULT answer) {
  Pair pair = ReadPair(answer);
  return POINT{pair.first, pair.second};
}

// The four limits travel as whole 32-bit integers, unlike sizes and positions.
int Limit(HWND window, UINT message) { return ReadInt32(SendFormMessage(window, message)); }

void SetLimit(HWND window, UINT message, int value) { SendFormMessage(window, message, 0, static_cast<LPARAM>(value)); }

}  // namespace

SIZE SizeTo(HWND form, int width, int height, bool flag) {
  return SizeOf(SendFormMessage(form, FM_SIZE_TO, FlagArgument(flag), PackPair(width, height)));
}

POINT MoveTo(HWND form, int x, int y, bool flag) {
  return PointOf(SendFormMessage(form, FM_MOVE_TO, FlagArgument(flag), PackPair(x, y)));
}

SIZE GetSize(HWND form) { return SizeOf(SendFormMessage(form, FM_GET_SIZE)); }

POINT GetPosition(HWND form) { return PointOf(SendFormMessage(form, FM_GET_POSITION)); }

int GetMinWidth(HWND window) { return Limit(window, FM_GET_MIN_WIDTH); }
void SetMinWidth(HWND window, int value) { SetLimit(window, FM_SET_MIN_WIDTH, value); }
int GetMinHeight(HWND window) { return Limit(window, FM_GET_MIN_HEIGHT); }
void SetMinHeight(HWND window, int value) { SetLimit(window, FM_SET_MIN_HEIGHT, value); }
int GetMaxWidth(HWND window) { return Limit(window, FM_GET_MAX_WIDTH); }
void SetMaxWidth(HWND window, int value) { SetLimit(window, FM_SET_MAX_WIDTH, value); }
int GetMaxHeight(HWND window) { return Limit(window, FM_GET_MAX_HEIGHT); }
void SetMaxHeight(HWND window, int value) { SetLimit(window, FM_SET_MAX_HEIGHT, value); }

void SetPopupFormSize(HWND window, int width, int height) {
  SendFormMessage(window, FM_SET_POPUP_SIZE, 0, PackPair(width, height));
}

void SetPopupFormPosition(HWND window, int x, int y) {
  SendFormMessage(window, FM_SET_POPUP_POSITION, 0, PackPair(x, y));
}

int GetMaximizedAdjustedBorderWidth(HWND window) {
  return ReadInt32(SendFormMessage(window, FM_GET_MAXIMIZED_ADJUSTED_BORDER_WIDTH));
}

MONITORINFO GetMonitorInformation(HWND form) {
  // A handle that is no window leaves the rectangle empty at the origin,
  // which Win32 counts as lying on the primary monitor.
  RECT rect = {};
  GetWindowRect(OneWindowOrNull(form), &rect);
  HMONITOR monitor = MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  return info;
}

RECT GetWorkspaceRect(HWND form) { return GetMonitorInformation(form).rcWork; }

}  // namespace kiv
