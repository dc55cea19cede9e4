// Pointer and keyboard state. The model has no pointer and no keyboard: no key
// is ever down and the pointer is over no window, as under Wine's null display
// driver with nobody at the machine. What was asked of TrackMouseEvent is
// recorded for the Linux-only tests (control.h).
#include "model/control.h"
#include "model/internal.h"

namespace win32model {
namespace {

std::vector<TRACKMOUSEEVENT>& TrackRequests() {
  static auto* requests = new std::vector<TRACKMOUSEEVENT>;
  return *requests;
}

const bool reset_hook = AddResetHook([] { TrackRequests().clear(); });

}  // namespace

namespace control {

std::vector<TRACKMOUSEEVENT> TrackMouseEventCalls() {
  Lock lock(GetState().mutex);
  return TrackRequests();
}

}  // namespace control
}  // namespace win32model

using namespace win32model;

// TrackMouseEvent, as Wine's: a wrong size or a window that does not exist
// fails (the last error left alone); TME_QUERY answers what is tracked, which
// is nothing (no window, no flags), since the pointer is over no window; any
// other request succeeds, and tracks nothing while the pointer is elsewhere.
BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (track == nullptr || track->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
  if (track->dwFlags & TME_QUERY) {
    *track = {};
    track->cbSize = sizeof(TRACKMOUSEEVENT);
    return TRUE;
  }
  if (!IsWindow(track->hwndTrack)) return FALSE;
  Lock lock(GetState().mutex);
  TrackRequests().push_back(*track);
  return TRUE;
}

// GetKeyState: no key is down or toggled.
SHORT WINAPI GetKeyState(int) { return 0; }
