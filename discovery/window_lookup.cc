// The host's windows, found by the class names that carry the main process's
// id, or, with KivModule set, by the browser window inside the main window.
// Nothing is cached: every call looks at the live window tree.
#include <windows.h>

#include <cwchar>

#include "include/kiv.h"

namespace kiv {
namespace {

constexpr wchar_t kMainWindowFormat[] = L"KIVCLIENT%X";
constexpr wchar_t kBrowserWindowFormat[] = L"CefBrowserWindow%X";

// A class name built from a format and a process id, in storage of its own:
// the lookups make theirs on the stack, so that lookups on several threads at
// once never share a buffer. Only the exported class-name functions keep one
// static buffer each, as their contract says.
struct ClassName {
  // Room for the longest name, "CefBrowserWindow" and eight digits, and more.
  wchar_t text[32] = {};

  ClassName() = default;
  ClassName(const wchar_t* format, int pid) { wsprintfW(text, format, pid); }
};
ClassName main_window_class_name;
ClassName browser_window_class_name;

// Any class whose name holds this text belongs to the browser family: the
// bare name and the name with a process id behind it alike.
constexpr wchar_t kBrowserFamily[] = L"CefBrowserWindow";
constexpr wchar_t kWidgetClass[] = L"Chrome_WidgetWin_0";
constexpr wchar_t kRendererClass[] = L"Chrome_RenderWidgetHostHWND";

// Class names are at most 256 characters.
constexpr int kMaxClassName = 257;

// What one descendant search found. Passed through the enumeration's
// parameter rather than kept process-wide, so searches on several threads
// cannot disturb each other.
struct BrowserSearch {
  HWND found = nullptr;
};

// Records the first window of the browser family that has a child window of
// its own (one without a child holds no page yet) and stops the enumeration.
BOOL CALLBACK FindBrowserWindowProc(HWND window, LPARAM param) {
  if (FindWindowExW(window, nullptr, nullptr, nullptr) == nullptr) return TRUE;
  wchar_t name[kMaxClassName] = {};
  if (GetClassNameW(window, name, kMaxClassName) == 0) return TRUE;
  if (std::wcsstr(name, kBrowserFamily) == nullptr) return TRUE;
  reinterpret_cast<BrowserSearch*>(param)->found = window;
  return FALSE;
}

// The first top-level window of pid, from the top of the Z order, that holds
// a browser window with a child.
HWND FindMainWindowByBrowserWindow(unsigned long pid) {
  for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
    DWORD owner = 0;
    if (GetWindowThreadProcessId(top, &owner) == 0 || owner != pid) continue;
    BrowserSearch search;
    EnumChildWindows(top, &FindBrowserWindowProc, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return GetAncestor(search.found, GA_ROOT);
  }
  return nullptr;
}

}  // namespace

HWND GetMainWindowHandle(unsigned long pid) {
  // Process ids are 32 bits; a wider value (possible where long is 64 bits)
  // names no process, and must not reach the class name cut short.
  if (static_cast<DWORD>(pid) != pid) return nullptr;
  if (KivModule()) return FindMainWindowByBrowserWindow(pid);
  return FindWindowW(ClassName(kMainWindowFormat, static_cast<int>(pid)).text, nullptr);
}

// Each call clears the buffer and writes the new name into it.
const wchar_t* GetMainWindowClassName(int pid) {
  main_window_class_name = ClassName(kMainWindowFormat, pid);
  return main_window_class_name.text;
}

const wchar_t* GetBrowserWindowClassName(int pid) {
  browser_window_class_name = ClassName(kBrowserWindowFormat, pid);
  return browser_window_class_name.text;
}

HWND GetBrowserWindowHandle(HWND mainWindow, int pid) {
  const ClassName name(kBrowserWindowFormat, pid);
  if (HWND top_level = FindWindowW(name.text, nullptr)) return top_level;
  return FindWindowExW(mainWindow, nullptr, name.text, nullptr);
}

HWND GetWidgetWindowHandle(HWND browserWindow) { return FindWindowExW(browserWindow, nullptr, kWidgetClass, nullptr); }

HWND GetRendererWindowHandle(HWND widgetWindow) {
  return FindWindowExW(widgetWindow, nullptr, kRendererClass, nullptr);
}

bool IsMainWindow(HWND window, HWND mainWindow) { return GetParent(window) == mainWindow; }

}  // namespace kiv
