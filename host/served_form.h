// One form that kiv::host serves: its windows, what it keeps for it, and the
// answers to the form messages and to the standard messages that the form
// operations send, as docs/host-protocol.md describes them.
#ifndef KIV_HOST_SERVED_FORM_H_
#define KIV_HOST_SERVED_FORM_H_

#include <windows.h>

#include <vector>

#include "host/kept.h"

namespace kiv {
namespace host {

// Makes the system ask window for its client area again (WM_NCCALCSIZE).
void FrameChanged(HWND window);

class ServedForm {
 public:
  ServedForm(HWND form, HWND browser);

  HWND form() const { return form_; }
  HWND browser() const { return browser_; }
  HWND renderer() const { return renderer_; }
  const std::vector<HWND>& between() const { return between_; }
  // Whether window is one of the form's windows.
  bool Has(HWND window) const;
  // The renderer window and the windows between it and the browser window.
  void SetRenderer(HWND renderer, std::vector<HWND> between);
  // A window of the form that is gone (not the form itself).
  void Forget(HWND window);

  const Kept& kept() const { return kept_; }
  bool frameless() const { return frameless_; }
  // The system asks again for the client area, so the frame goes or comes
  // back at once.
  void SetFrameless(bool frameless);
  // The form window's procedure before kiv's: what answers the messages kiv
  // passes on (DefWindowProcW for a form served through HandleMessage).
  void set_form_procedure(WNDPROC procedure) { form_procedure_ = procedure; }
  Watcher watcher;

  // The answer to a form message, or to a standard message that kiv answers
  // in place of the window's own procedure; false when the message is not
  // kiv's to answer at that window. next gives the window's own answer.
  bool Answer(HWND window, UINT message, WPARAM wparam, LPARAM lparam, WNDPROC next, LRESULT* answer);

 private:
  LRESULT Next(WNDPROC next, HWND window, UINT message, WPARAM wparam, LPARAM lparam) const;
  bool AnswerFormMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer);
  bool AnswerStandard(HWND window, UINT message, WPARAM wparam, LPARAM lparam, WNDPROC next, LRESULT* answer);
  LRESULT SizeTo(int width, int height, bool keep_in_work_area);
  LRESULT MoveTo(int x, int y, bool keep_in_work_area);
  LRESULT TrackSystemMenu(WPARAM window, LPARAM point);
  LRESULT EnableSystemCommand(WPARAM command, LPARAM enable);
  LRESULT SetTransparency(WPARAM alpha);
  LRESULT HitTest(HWND window, LPARAM point);
  bool ClientArea(WPARAM wparam, LPARAM lparam);
  RECT MaximizedClientRect(const RECT& window) const;
  bool PassToPage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer);
  bool OnPageButton(LPARAM point) const;  // a screen point over the page's maximise button
  void KeepMaximizedWithinLimits(WINDOWPOS* position) const;
  LRESULT FormHitTest(LPARAM point);
  LRESULT MaximizedAdjustedBorderWidth() const;
  void ApplyLimits();
  int* KeptLimit(UINT message);  // the kept limit that FM_GET_x or FM_SET_x names
  void RestoreIfMinimizedOrMaximized();
  void ReGreyCommands(HMENU menu) const;

  HWND form_;
  HWND browser_;
  HWND renderer_ = nullptr;
  std::vector<HWND> between_;
  bool frameless_ = false;
  bool over_maximize_button_ = false;  // the pointer is over the page's maximise button
  WNDPROC form_procedure_ = nullptr;
  SIZE sizing_frame_;  // SizingFrame() at the system's present settings
  Kept kept_;
};

}  // namespace host
}  // namespace kiv

#endif  // KIV_HOST_SERVED_FORM_H_
