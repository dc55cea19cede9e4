// user32: monitors. By default one 1024x768 monitor whose work area is the
// whole monitor, as Wine's null display driver gives; control.h sets others.
#include <algorithm>

#include "model/control.h"
#include "model/internal.h"

using namespace win32model;

namespace win32model {
namespace {

void EnsureMonitors() {
  State& state = GetState();
  if (!state.monitors.empty()) return;
  Monitor primary;
  primary.handle = reinterpret_cast<HMONITOR>(kFirstMonitorHandle);
  primary.monitor = {0, 0, 1024, 768};
  primary.work = primary.monitor;
  primary.primary = true;
  state.monitors.push_back(primary);
}

long long Overlap(const RECT& a, const RECT& b) {
  long long width = std::min(a.right, b.right) - std::max(a.left, b.left);
  long long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return (width > 0 && height > 0) ? width * height : 0;
}

long long DistanceSquared(const RECT& a, const RECT& b) {
  long long dx = std::max<long long>({0, static_cast<long long>(b.left) - a.right, static_cast<long long>(a.left) - b.right});
  long long dy = std::max<long long>({0, static_cast<long long>(b.top) - a.bottom, static_cast<long long>(a.top) - b.bottom});
  return dx * dx + dy * dy;
}

const Monitor* FindMonitor(HMONITOR handle) {
  EnsureMonitors();
  for (const Monitor& monitor : GetState().monitors) {
    if (monitor.handle == handle) return &monitor;
  }
  return nullptr;
}

const Monitor& Primary() {
  EnsureMonitors();
  for (const Monitor& monitor : GetState().monitors) {
    if (monitor.primary) return monitor;
  }
  return GetState().monitors.front();
}

HMONITOR FromRect(const RECT& rect, DWORD flags) {
  EnsureMonitors();
  const Monitor* best = nullptr;
  long long best_overlap = 0;
  for (const Monitor& monitor : GetState().monitors) {
    long long overlap = Overlap(rect, monitor.monitor);
    if (overlap > best_overlap) {
      best = &monitor;
      best_overlap = overlap;
    }
  }
  if (best != nullptr) return best->handle;
  if (flags == MONITOR_DEFAULTTOPRIMARY) return Primary().handle;
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  return NearestMonitor(rect).handle;
}

}  // namespace

const Monitor& NearestMonitor(const RECT& rect) {
  EnsureMonitors();
  const Monitor* best = nullptr;
  long long best_overlap = 0;
  for (const Monitor& monitor : GetState().monitors) {
    long long overlap = Overlap(rect, monitor.monitor);
    if (overlap > best_overlap) {
      best = &monitor;
      best_overlap = overlap;
    }
  }
  if (best != nullptr) return *best;
  long long best_distance = 0;
  for (const Monitor& monitor : GetState().monitors) {
    long long distance = DistanceSquared(rect, monitor.monitor);
    if (best == nullptr || distance < best_distance) {
      best = &monitor;
      best_distance = distance;
    }
  }
  return *best;
}

}  // namespace win32model

namespace win32model {
namespace control {

void SetMonitors(const std::vector<MonitorSpec>& monitors) {
  Lock lock(GetState().mutex);
  State& state = GetState();
  state.monitors.clear();
  uintptr_t handle = kFirstMonitorHandle;
  for (const MonitorSpec& spec : monitors) {
    Monitor monitor;
    monitor.handle = reinterpret_cast<HMONITOR>(handle++);
    monitor.monitor = spec.monitor;
    monitor.work = spec.work;
    monitor.primary = spec.monitor.left == 0 && spec.monitor.top == 0;
    state.monitors.push_back(monitor);
  }
}

}  // namespace control
}  // namespace win32model

extern "C" {

// MonitorFromRect: the monitor with the largest intersection; without one,
// by the flags (null, the primary, or the nearest).
HMONITOR WINAPI MonitorFromRect(LPCRECT rect, DWORD flags) {
  Lock lock(GetState().mutex);
  if (rect == nullptr) return nullptr;
  return FromRect(*rect, flags);
}

HMONITOR WINAPI MonitorFromWindow(HWND window, DWORD flags) {
  RECT rect = {};
  if (!GetWindowRect(window, &rect)) {
    Lock lock(GetState().mutex);
    return flags == MONITOR_DEFAULTTONULL ? nullptr : Primary().handle;
  }
  return MonitorFromRect(&rect, flags);
}

HMONITOR WINAPI MonitorFromPoint(POINT point, DWORD flags) {
  RECT rect = {point.x, point.y, point.x + 1, point.y + 1};
  return MonitorFromRect(&rect, flags);
}

// GetMonitorInfoW: needs cbSize of MONITORINFO (or the larger MONITORINFOEXW).
BOOL WINAPI GetMonitorInfoW(HMONITOR handle, LPMONITORINFO info) {
  Lock lock(GetState().mutex);
  const Monitor* monitor = FindMonitor(handle);
  if (monitor == nullptr || info == nullptr || info->cbSize < sizeof(MONITORINFO)) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->rcMonitor = monitor->monitor;
  info->rcWork = monitor->work;
  info->dwFlags = monitor->primary ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

int WINAPI GetSystemMetrics(int index) {
  Lock lock(GetState().mutex);
  const Monitor& primary = Primary();
  switch (index) {
    case SM_CXSCREEN: return primary.monitor.right - primary.monitor.left;
    case SM_CYSCREEN: return primary.monitor.bottom - primary.monitor.top;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CMONITORS: return static_cast<int>(GetState().monitors.size());
  }
  return 0;
}

}  // extern "C"
