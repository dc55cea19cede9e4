// user32: window classes. Names are compared without regard to case; a class
// with windows cannot be unregistered.
#include "model/internal.h"

using namespace win32model;

namespace win32model {

namespace {

// The dialog class, which every process has without registering it: named
// by its atom as "#32770". The model has no dialog procedure; its windows
// answer as DefWindowProcW does.
constexpr ATOM kDialogAtom = 32770;
constexpr wchar_t kDialogName[] = L"#32770";

std::shared_ptr<WindowClass> DialogClass() {
  auto made = std::make_shared<WindowClass>();
  made->name = kDialogName;
  made->procedure = DefWindowProcW;
  made->style = CS_SAVEBITS | CS_DBLCLKS;
  made->atom = kDialogAtom;
  return made;
}

}  // namespace

std::shared_ptr<WindowClass> FindClass(LPCWSTR name) {
  State& state = GetState();
  if (name == nullptr) return nullptr;
  bool by_atom = FromHandle(name) < 0x10000;  // MAKEINTATOM
  if (by_atom ? FromHandle(name) == kDialogAtom : UpperCase(name) == kDialogName) {
    auto& dialog = state.classes[kDialogName];
    if (!dialog) dialog = DialogClass();  // again after every control::Reset
    return dialog;
  }
  if (by_atom) {
    for (auto& entry : state.classes) {
      if (entry.second->atom == static_cast<ATOM>(FromHandle(name))) return entry.second;
    }
    return nullptr;
  }
  auto it = state.classes.find(UpperCase(name));
  return it == state.classes.end() ? nullptr : it->second;
}

}  // namespace win32model

extern "C" {

// RegisterClassExW: fails with ERROR_CLASS_ALREADY_EXISTS for a name in use.
ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* window_class) {
  Lock lock(GetState().mutex);
  if (window_class == nullptr || window_class->cbSize != sizeof(WNDCLASSEXW) ||
      window_class->lpszClassName == nullptr || FromHandle(window_class->lpszClassName) < 0x10000) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  State& state = GetState();
  std::wstring key = UpperCase(window_class->lpszClassName);
  if (state.classes.count(key) != 0) {
    SetError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto record = std::make_shared<WindowClass>();
  record->name = window_class->lpszClassName;
  record->procedure = window_class->lpfnWndProc;
  record->style = window_class->style;
  record->instance = window_class->hInstance;
  record->icon = window_class->hIcon;
  record->small_icon = window_class->hIconSm;
  record->cursor = window_class->hCursor;
  record->background = window_class->hbrBackground;
  record->class_extra = window_class->cbClsExtra;
  record->window_extra = window_class->cbWndExtra;
  record->atom = state.next_atom++;
  state.classes[key] = record;
  return record->atom;
}

// UnregisterClassW: ERROR_CLASS_DOES_NOT_EXIST or ERROR_CLASS_HAS_WINDOWS.
BOOL WINAPI UnregisterClassW(LPCWSTR class_name, HINSTANCE) {
  Lock lock(GetState().mutex);
  std::shared_ptr<WindowClass> record = FindClass(class_name);
  if (!record) {
    SetError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (record->window_count > 0) {
    SetError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  GetState().classes.erase(UpperCase(record->name));
  return TRUE;
}

BOOL WINAPI GetClassInfoExW(HINSTANCE, LPCWSTR class_name, WNDCLASSEXW* window_class) {
  Lock lock(GetState().mutex);
  std::shared_ptr<WindowClass> record = FindClass(class_name);
  if (!record || window_class == nullptr) {
    SetError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  window_class->style = record->style;
  window_class->lpfnWndProc = record->procedure;
  window_class->cbClsExtra = record->class_extra;
  window_class->cbWndExtra = record->window_extra;
  window_class->hInstance = record->instance;
  window_class->hIcon = record->icon;
  window_class->hCursor = record->cursor;
  window_class->hbrBackground = record->background;
  window_class->lpszMenuName = nullptr;
  window_class->lpszClassName = class_name;
  window_class->hIconSm = record->small_icon;
  return record->atom;
}

// GetClassLongPtrW/SetClassLongPtrW: the class's icons, procedure and style
// (and, to read, its module); the setter returns the previous value.
ULONG_PTR WINAPI GetClassLongPtrW(HWND window, int index) {
  Lock lock(GetState().mutex);
  Window* record = FindWindowRecord(window);
  if (record == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WindowClass& c = *record->window_class;
  switch (index) {
    case GCLP_HICON: return FromHandle(c.icon);
    case GCLP_HICONSM: return FromHandle(c.small_icon);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.procedure);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_STYLE: return c.style;
  }
  SetError(ERROR_INVALID_PARAMETER);
  return 0;
}

ULONG_PTR WINAPI SetClassLongPtrW(HWND window, int index, LONG_PTR value) {
  Lock lock(GetState().mutex);
  Window* record = FindWindowRecord(window);
  if (record == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WindowClass& c = *record->window_class;
  ULONG_PTR previous = 0;
  switch (index) {
    case GCLP_HICON:
      previous = FromHandle(c.icon);
      c.icon = reinterpret_cast<HICON>(value);
      return previous;
    case GCLP_HICONSM:
      previous = FromHandle(c.small_icon);
      c.small_icon = reinterpret_cast<HICON>(value);
      return previous;
    case GCLP_WNDPROC:
      previous = reinterpret_cast<ULONG_PTR>(c.procedure);
      c.procedure = reinterpret_cast<WNDPROC>(value);
      return previous;
    case GCL_STYLE:
      previous = c.style;
      c.style = static_cast<UINT>(value);
      return previous;
  }
  SetError(ERROR_INVALID_PARAMETER);
  return 0;
}

DWORD WINAPI GetClassLongW(HWND window, int index) { return static_cast<DWORD>(GetClassLongPtrW(window, index)); }

DWORD WINAPI SetClassLongW(HWND window, int index, LONG value) {
  return static_cast<DWORD>(SetClassLongPtrW(window, index, value));
}

// GetClassNameW: copies at most size - 1 characters and returns how many.
int WINAPI GetClassNameW(HWND window, LPWSTR name, int size) {
  Lock lock(GetState().mutex);
  Window* record = FindWindowRecord(window);
  if (record == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (name == nullptr || size <= 0) return 0;
  const std::wstring& text = record->window_class->name;
  int count = static_cast<int>(text.size()) < size - 1 ? static_cast<int>(text.size()) : size - 1;
  text.copy(name, count);
  name[count] = 0;
  return count;
}

}  // extern "C"
