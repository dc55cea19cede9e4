// Parents, owners and the window longs as Wine answers them, and the
// smaller rules of window attributes.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support.h"
#include "window_support.h"

namespace {

using kiv_test::Edges;
using kiv_test::RecordingClass;
using kiv_test::WindowEdges;

constexpr DWORD kUntouched = 0xdeadbeef;  // a last error no call here sets

HWND SetParentLong(HWND window, HWND value) {
  return reinterpret_cast<HWND>(SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(value)));
}

TEST(Win32WindowTreeContract, ParentsOwnersAndRootsOfEachKindOfWindow) {
  RecordingClass windows;
  HWND desktop = GetDesktopWindow();
  HWND top = windows.Create(WS_OVERLAPPEDWINDOW);
  HWND child = windows.Create(WS_CHILD, top, 0, {0, 0, 10, 10});
  HWND grandchild = windows.Create(WS_CHILD, child, 0, {0, 0, 10, 10});
  HWND popup = windows.Create(WS_POPUP, top);
  HWND owned = windows.Create(WS_OVERLAPPEDWINDOW, popup);     // owned, but no popup
  HWND popup_of_child = windows.Create(WS_POPUP, grandchild);  // owned by the child's root
  HWND child_popup = windows.Create(WS_CHILD | WS_POPUP, top);
  HWND child_of_desktop = windows.Create(WS_CHILD, desktop, 0, {0, 0, 10, 10});
  struct Case {
    const char* what;
    HWND window;
    HWND parent, ga_parent, ga_root, ga_root_owner, owner, long_parent;
  };
  // GA_ROOTOWNER follows GetParent, as Wine has it: an owned window that is
  // no popup is its own root owner.
  const Case cases[] = {
      {"desktop", desktop, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"top", top, nullptr, desktop, top, top, nullptr, nullptr},
      {"child", child, top, top, top, top, nullptr, top},
      {"grandchild", grandchild, child, child, top, top, nullptr, child},
      {"popup", popup, top, desktop, popup, top, top, top},
      {"owned", owned, nullptr, desktop, owned, owned, popup, popup},
      {"popup of a child", popup_of_child, top, desktop, popup_of_child, top, top, top},
      {"child popup", child_popup, top, desktop, child_popup, top, top, top},
      {"child of the desktop", child_of_desktop, desktop, desktop, child_of_desktop, desktop, nullptr, nullptr},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    ASSERT_NE(each.window, nullptr);
    EXPECT_EQ(GetParent(each.window), each.parent);
    EXPECT_EQ(GetAncestor(each.window, GA_PARENT), each.ga_parent);
    EXPECT_EQ(GetAncestor(each.window, GA_ROOT), each.ga_root);
    EXPECT_EQ(GetAncestor(each.window, GA_ROOTOWNER), each.ga_root_owner);
    EXPECT_EQ(GetWindow(each.window, GW_OWNER), each.owner);
    EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLongPtrW(each.window, GWLP_HWNDPARENT)), each.long_parent);
  }
}

TEST(Win32WindowTreeContract, GwlpHwndParentChangesTheOwnerOrTheParent) {
  RecordingClass windows;
  HWND top = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {100, 100, 500, 400});
  HWND popup = windows.Create(WS_POPUP | WS_VISIBLE, top, 0, {200, 200, 400, 400});
  HWND owned = windows.Create(WS_OVERLAPPEDWINDOW, popup);
  HWND child = windows.Create(WS_CHILD | WS_VISIBLE, top, 0, {10, 10, 20, 20});
  // A top-level window: the owner, taken as it is.
  EXPECT_EQ(reinterpret_cast<HWND>(SetWindowLongPtrW(owned, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(top))), popup);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  EXPECT_EQ(reinterpret_cast<HWND>(SetWindowLongPtrW(owned, GWLP_HWNDPARENT, 0)), top);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), nullptr);
  SetWindowLongPtrW(owned, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(child));
  EXPECT_EQ(GetWindow(owned, GW_OWNER), child);
  // A child window: the parent; it keeps its place in the client area.
  EXPECT_EQ(reinterpret_cast<HWND>(SetWindowLongPtrW(child, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(popup))), top);
  EXPECT_EQ(GetParent(child), popup);
  EXPECT_EQ(GetWindow(popup, GW_CHILD), child);
  EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
  EXPECT_EQ(GetWindow(child, GW_OWNER), nullptr);
  RECT after = {};
  GetWindowRect(child, &after);
  POINT place = {10, 10};
  ClientToScreen(popup, &place);
  EXPECT_EQ(after.left, place.x);
  EXPECT_EQ(after.top, place.y);
}

// Given the desktop, a child becomes a top-level window, WS_CHILD and all, at
// the same place in its new parent's client area; from then on the long is
// its owner, as for any window of the desktop.
TEST(Win32WindowTreeContract, AChildGivenTheDesktopThroughGwlpHwndParentBecomesTopLevel) {
  RecordingClass windows;
  HWND desktop = GetDesktopWindow();
  HWND main = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {100, 100, 500, 400});
  HWND child = windows.Create(WS_CHILD | WS_VISIBLE, main, 0, {10, 10, 200, 200});
  HWND window = windows.Create(WS_CHILD | WS_VISIBLE, child, 0, {7, 9, 57, 69});
  EXPECT_EQ(SetParentLong(window, desktop), child);
  EXPECT_EQ(GetAncestor(window, GA_PARENT), desktop);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_HWNDPARENT), 0);
  EXPECT_EQ(GetParent(window), desktop);
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  EXPECT_EQ(GetAncestor(window, GA_ROOT), window);
  EXPECT_EQ(GetAncestor(window, GA_ROOTOWNER), desktop);
  EXPECT_EQ(GetWindow(child, GW_CHILD), nullptr);
  EXPECT_EQ(GetTopWindow(nullptr), window);
  EXPECT_EQ(WindowEdges(window), (Edges{7, 9, 57, 69}));
  EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & WS_CHILD, 0);
  // None does the same.
  HWND sibling = windows.Create(WS_CHILD, child, 0, {0, 0, 10, 10});
  EXPECT_EQ(SetParentLong(sibling, nullptr), child);
  EXPECT_EQ(GetAncestor(sibling, GA_PARENT), desktop);
  struct Step {
    const char* what;
    HWND value;
    HWND previous;
    HWND owner;
  };
  const Step steps[] = {
      {"itself", window, nullptr, nullptr},
      {"its old parent", child, nullptr, child},
      {"the desktop", desktop, child, desktop},  // taken as it is
      {"none", nullptr, desktop, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(SetParentLong(window, step.value), step.previous);
    EXPECT_EQ(GetWindow(window, GW_OWNER), step.owner);
    EXPECT_EQ(GetAncestor(window, GA_PARENT), desktop);
  }
}

// An owner that would close a loop of owners is refused: nothing changes,
// and the last error stays as it was.
TEST(Win32WindowTreeContract, AnOwnerThatWouldMakeALoopIsRefused) {
  RecordingClass windows;
  HWND first = windows.Create(WS_POPUP);
  HWND second = windows.Create(WS_POPUP, first);
  HWND third = windows.Create(WS_POPUP, second);
  for (HWND owner : {first, second, third}) {
    SCOPED_TRACE(owner == first ? "itself" : owner == second ? "what it owns" : "what it owns through another");
    SetLastError(kUntouched);
    EXPECT_EQ(SetParentLong(first, owner), nullptr);
    EXPECT_EQ(GetLastError(), kUntouched);
    EXPECT_EQ(GetWindow(first, GW_OWNER), nullptr);
  }
  EXPECT_EQ(GetWindow(second, GW_OWNER), first);
  EXPECT_EQ(GetWindow(third, GW_OWNER), second);
  EXPECT_EQ(GetAncestor(third, GA_ROOTOWNER), first);
}

// IsChild follows the parents only as far as each window on the way is a
// child window; the desktop and the parent of message-only windows are
// nobody's parent for it.
TEST(Win32WindowTreeContract, IsChildGoesUpThroughChildWindowsOnly) {
  RecordingClass windows;
  HWND desktop = GetDesktopWindow();
  HWND parent = windows.Create(WS_OVERLAPPEDWINDOW);
  HWND child = windows.Create(WS_CHILD, parent, 0, {0, 0, 50, 50});
  HWND grandchild = windows.Create(WS_CHILD, child, 0, {0, 0, 10, 10});
  HWND child_of_desktop = windows.Create(WS_CHILD, desktop, 0, {0, 0, 10, 10});
  HWND message_only = windows.Create(WS_CHILD, HWND_MESSAGE, 0, {0, 0, 10, 10});
  ASSERT_NE(message_only, nullptr);
  HWND message_parent = GetAncestor(message_only, GA_PARENT);
  HWND inside_message_only = windows.Create(WS_CHILD, message_only, 0, {0, 0, 5, 5});
  // Each answer before and after the child becomes a popup, staying where it
  // is: the way up from below ends at it.
  struct Case {
    const char* what;
    HWND parent;
    HWND window;
    BOOL before, after;
  };
  const Case cases[] = {
      {"child", parent, child, TRUE, FALSE},
      {"grandchild", parent, grandchild, TRUE, FALSE},
      {"grandchild of its parent", child, grandchild, TRUE, TRUE},
      {"the other way", grandchild, parent, FALSE, FALSE},
      {"itself", parent, parent, FALSE, FALSE},
      {"a top-level window of the desktop", desktop, parent, FALSE, FALSE},
      {"a child of the desktop", desktop, child_of_desktop, FALSE, FALSE},
      {"a message-only child", message_parent, message_only, FALSE, FALSE},
      {"inside a message-only window", message_only, inside_message_only, TRUE, TRUE},
      {"inside, from the message parent", message_parent, inside_message_only, FALSE, FALSE},
  };
  for (bool restyled : {false, true}) {
    if (restyled) SetWindowLongW(child, GWL_STYLE, WS_POPUP);
    ASSERT_EQ(GetAncestor(child, GA_PARENT), parent);
    for (const Case& each : cases) {
      SCOPED_TRACE(each.what);
      EXPECT_EQ(IsChild(each.parent, each.window), restyled ? each.after : each.before);
    }
  }
}

TEST(Win32WindowTreeContract, FindingNothingLeavesTheLastErrorAlone) {
  RecordingClass windows;
  HWND parent = windows.Create(WS_OVERLAPPEDWINDOW);
  windows.Create(WS_CHILD, parent, 0, {0, 0, 10, 10});
  const wchar_t* unknown_class = L"KivNoSuchWindowClass";
  SetLastError(kUntouched);
  EXPECT_EQ(FindWindowW(unknown_class, nullptr), nullptr);
  EXPECT_EQ(FindWindowW(windows.name().c_str(), L"no such title"), nullptr);
  EXPECT_EQ(FindWindowExW(parent, nullptr, unknown_class, nullptr), nullptr);
  EXPECT_EQ(FindWindowExW(parent, nullptr, windows.name().c_str(), L"no such title"), nullptr);
  EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, windows.name().c_str(), nullptr), nullptr);
  EXPECT_EQ(GetLastError(), kUntouched);
}

TEST(Win32WindowTreeContract, AChildNeedsAParentThatIsAWindow) {
  RecordingClass windows;
  HWND gone = windows.Create(WS_POPUP);
  DestroyWindow(gone);
  struct Case {
    const char* what;
    DWORD style;
    HWND parent;
    DWORD error;
  };
  const Case cases[] = {
      {"child of no window", WS_CHILD, reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x12345678)),
       ERROR_INVALID_WINDOW_HANDLE},
      {"child of a destroyed window", WS_CHILD, gone, ERROR_INVALID_WINDOW_HANDLE},
      {"popup of no window", WS_POPUP, reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x12345678)),
       ERROR_INVALID_WINDOW_HANDLE},
      {"child without a parent", WS_CHILD, nullptr, 1406},  // ERROR_TLW_WITH_WSCHILD
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    SetLastError(0);
    EXPECT_EQ(CreateWindowExW(0, windows.name().c_str(), L"", each.style, 0, 0, 10, 10, each.parent, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), each.error);
  }
}

BOOL CALLBACK NoteWindow(HWND window, LPARAM found) {
  reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  return TRUE;
}

TEST(Win32WindowTreeContract, MessageOnlyWindowsHaveAHiddenParentOfTheirOwn) {
  RecordingClass windows;
  HWND message_only = CreateWindowExW(0, windows.name().c_str(), L"kiv message-only", 0, 0, 0, 10, 10, HWND_MESSAGE,
                                      nullptr, nullptr, nullptr);
  ASSERT_NE(message_only, nullptr);
  HWND parent = GetAncestor(message_only, GA_PARENT);
  EXPECT_NE(parent, nullptr);
  EXPECT_NE(parent, GetDesktopWindow());
  EXPECT_EQ(GetAncestor(parent, GA_PARENT), nullptr);
  EXPECT_EQ(GetParent(message_only), nullptr);
  EXPECT_EQ(GetAncestor(message_only, GA_ROOT), message_only);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(message_only, GWL_STYLE)),
            static_cast<DWORD>(WS_CAPTION | WS_CLIPSIBLINGS));
  // Never shown, never active, never enumerated; found by name all the same.
  ShowWindow(message_only, SW_SHOW);
  EXPECT_FALSE(IsWindowVisible(message_only));
  EXPECT_NE(GetActiveWindow(), message_only);
  std::vector<HWND> top_level;
  EnumWindows(&NoteWindow, reinterpret_cast<LPARAM>(&top_level));
  EXPECT_EQ(std::find(top_level.begin(), top_level.end(), message_only), top_level.end());
  EXPECT_EQ(FindWindowW(windows.name().c_str(), L"kiv message-only"), message_only);
  EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, windows.name().c_str(), nullptr), message_only);
  // Messages reach it.
  EXPECT_TRUE(PostMessageW(message_only, WM_USER, 1, 2));
  MSG message = {};
  EXPECT_TRUE(PeekMessageW(&message, message_only, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(message.lParam, 2);
  HWND child = windows.Create(WS_CHILD, message_only, 0, {0, 0, 5, 5});
  EXPECT_EQ(GetAncestor(child, GA_ROOT), message_only);
  EXPECT_TRUE(DestroyWindow(message_only));
  EXPECT_FALSE(IsWindow(child));
}

TEST(Win32WindowAttributesContract, LayeredAttributesLastAsLongAsTheLayeredStyle) {
  RecordingClass windows;
  HWND window = windows.Create(WS_POPUP, nullptr, WS_EX_LAYERED);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  EXPECT_FALSE(GetLayeredWindowAttributes(window, &key, &alpha, &flags));  // none set yet
  EXPECT_TRUE(SetLayeredWindowAttributes(window, RGB(1, 2, 3), 100, 0));
  EXPECT_TRUE(GetLayeredWindowAttributes(window, &key, &alpha, &flags));  // flags 0 are attributes too
  EXPECT_TRUE(SetLayeredWindowAttributes(window, RGB(1, 2, 3), 100, LWA_ALPHA));
  SetWindowLongW(window, GWL_EXSTYLE, 0);
  SetWindowLongW(window, GWL_EXSTYLE, WS_EX_LAYERED);
  EXPECT_FALSE(GetLayeredWindowAttributes(window, &key, &alpha, &flags));  // forgotten with the style
}

TEST(Win32WindowAttributesContract, WindowLongsKeepAProcedureAndRefuseUnknownIndexes) {
  RecordingClass windows;
  HWND window = windows.Create(WS_POPUP);
  LONG_PTR procedure = GetWindowLongPtrW(window, GWLP_WNDPROC);
  ASSERT_NE(procedure, 0);
  EXPECT_EQ(SetWindowLongPtrW(window, GWLP_WNDPROC, 0), procedure);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), procedure);  // no window is left without one
  for (int index : {-1, -2, -3, -5, -7, -9, -13, -100, 0, 4, 1000}) {
    SCOPED_TRACE(index);
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(window, index), 0);
    EXPECT_EQ(GetLastError(), 1413u);  // ERROR_INVALID_INDEX
    SetLastError(0);
    EXPECT_EQ(GetWindowLongW(window, index), 0);
    EXPECT_EQ(GetLastError(), 1413u);
  }
  EXPECT_TRUE(IsWindowEnabled(GetDesktopWindow()));
}

// The desktop and the parent of message-only windows are windows of another
// process (Wine's explorer): they answer the standard longs with zeros
// without an error, refuse the procedure and every change, and know no
// extra bytes. A 32-bit style reads the same through GetWindowLongPtrW on
// 64 bits: zero-extended.
TEST(Win32WindowAttributesContract, TheDesktopAndTheMessageParentAnswerAsWindowsOfAnotherProcess) {
  RecordingClass windows;
  HWND message_only = windows.Create(0, HWND_MESSAGE, 0, {0, 0, 10, 10});
  ASSERT_NE(message_only, nullptr);
  struct Case {
    const char* what;
    HWND window;
    ULONG_PTR style;
  };
  const Case cases[] = {
      {"desktop", GetDesktopWindow(), WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN},
      {"message parent", GetAncestor(message_only, GA_PARENT), WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    struct Long {
      int index;
      ULONG_PTR value;
      DWORD error;
    };
    const Long longs[] = {
        {GWLP_USERDATA, 0, kUntouched},
        {GWL_EXSTYLE, 0, kUntouched},
        {GWLP_ID, 0, kUntouched},
        {GWLP_HWNDPARENT, 0, kUntouched},
        {GWLP_HINSTANCE, 0, kUntouched},
        {GWL_STYLE, each.style, kUntouched},
        {GWLP_WNDPROC, 0, ERROR_ACCESS_DENIED},
        {0, 0, 1413},  // ERROR_INVALID_INDEX
        {4, 0, ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const Long& read : longs) {
      SCOPED_TRACE(read.index);
      SetLastError(kUntouched);
      EXPECT_EQ(static_cast<ULONG_PTR>(GetWindowLongPtrW(each.window, read.index)), read.value);
      EXPECT_EQ(GetLastError(), read.error);
    }
    SetLastError(kUntouched);
    EXPECT_EQ(SetWindowLongPtrW(each.window, GWLP_USERDATA, 5), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetWindowLongPtrW(each.window, GWLP_USERDATA), 0);
    DWORD process_id = 0;
    EXPECT_NE(GetWindowThreadProcessId(each.window, &process_id), 0u);
    EXPECT_NE(process_id, 0u);
    EXPECT_NE(process_id, GetCurrentProcessId());
  }
  HWND popup = windows.Create(WS_POPUP);
  EXPECT_EQ(static_cast<ULONG_PTR>(GetWindowLongPtrW(popup, GWL_STYLE)),
            static_cast<ULONG_PTR>(WS_POPUP | WS_CLIPSIBLINGS));
}

// The dialog class is there without being registered, by its atom or by its
// name.
TEST(Win32WindowAttributesContract, TheDialogClassIsThereByAtomAndByName) {
  const LPCWSTR names[] = {MAKEINTATOM(32770), L"#32770"};
  for (LPCWSTR name : names) {
    HWND dialog = CreateWindowExW(0, name, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    wchar_t class_name[16] = {};
    EXPECT_EQ(GetClassNameW(dialog, class_name, 16), 6);
    EXPECT_EQ(std::wstring(class_name), L"#32770");
    EXPECT_TRUE(DestroyWindow(dialog));
  }
}

}  // namespace
