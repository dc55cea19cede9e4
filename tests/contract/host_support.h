// A reference host made for one test, in the test's own process and thread:
// the library's sends reach its window procedures directly.
#ifndef KIV_TESTS_CONTRACT_HOST_SUPPORT_H_
#define KIV_TESTS_CONTRACT_HOST_SUPPORT_H_

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "kiv-host/reference_host.h"
#include "support.h"

namespace kiv_test {

class HostTest : public ::testing::Test {
 protected:
  void TearDown() override { host_.reset(); }

  // Creates the host with options; the test fails at once when it cannot.
  void MakeHost(const page_host::Options& options = {}) {
    host_ = std::make_unique<page_host::ReferenceHost>(options);
    ASSERT_TRUE(host_->Create());
    PumpMessages();
    host_->TakeMessages();
  }

  HWND form() const { return host_->form(); }
  HWND browser() const { return host_->browser_window(); }
  HWND renderer() const { return host_->renderer_window(); }

  RECT WindowRect(HWND window) const {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
  }

  // The recorded messages of one number, since the last call of TakeMessages.
  std::vector<page_host::Received> Recorded(UINT message) {
    std::vector<page_host::Received> out;
    for (const page_host::Received& each : host_->TakeMessages()) {
      if (each.message == message) out.push_back(each);
    }
    return out;
  }

  std::unique_ptr<page_host::ReferenceHost> host_;
};

}  // namespace kiv_test

#endif  // KIV_TESTS_CONTRACT_HOST_SUPPORT_H_
