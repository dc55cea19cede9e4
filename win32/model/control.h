// Steering the Win32 model from Linux-only tests. No library or host code
// includes this header; contract tests never do either.
#ifndef WIN32MODEL_MODEL_CONTROL_H_
#define WIN32MODEL_MODEL_CONTROL_H_

#include <windows.h>

#include <vector>

namespace win32model {
namespace control {

// Destroys every window (children first), menu and class, and empties every
// message queue, so each test starts from a clean desktop. The monitors and
// every other setting return to their defaults.
WIN32MODEL_API void Reset();

// Windows created from now on belong to process_id (0: the real process), so
// a test can stand in for a host process that owns windows.
WIN32MODEL_API void SetCreatingProcessId(DWORD process_id);

// Monitors, each with its work area; the one at the origin is the primary.
struct MonitorSpec {
  RECT monitor;
  RECT work;
};
WIN32MODEL_API void SetMonitors(const std::vector<MonitorSpec>& monitors);

}  // namespace control
}  // namespace win32model

#endif  // WIN32MODEL_MODEL_CONTROL_H_
