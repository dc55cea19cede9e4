// A fixture for the tests that steer the model: every test starts on a clean
// model with one overlapped top-level window, and leaves it clean.
#ifndef KIV_TESTS_LINUX_MODEL_WINDOW_TEST_H_
#define KIV_TESTS_LINUX_MODEL_WINDOW_TEST_H_

#include <gtest/gtest.h>
#include <windows.h>

#include "model/control.h"

namespace kiv_test {

class ModelWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    win32model::control::Reset();
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &DefWindowProcW;
    window_class.lpszClassName = L"KivModelWindow";
    RegisterClassExW(&window_class);
    window_ = CreateWindowExW(0, L"KivModelWindow", L"kiv", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                              nullptr, nullptr);
  }
  void TearDown() override { win32model::control::Reset(); }

  HWND window_ = nullptr;
};

}  // namespace kiv_test

#endif  // KIV_TESTS_LINUX_MODEL_WINDOW_TEST_H_
