// Frame areas with hit-testing, and transparency, against the reference host.
#include <gtest/gtest.h>

#include "form/protocol.h"
#include "host_support.h"
#include "include/kiv.h"

namespace {

using kiv_test::HostTest;

// Sends WM_NCHITTEST for a point in the form's client coordinates.
LRESULT HitTest(HWND window, HWND form, int x, int y) {
  POINT point = {x, y};
  ClientToScreen(form, &point);
  return SendMessageW(window, WM_NCHITTEST, 0, kiv::PackPair(point.x, point.y));
}

// A frameless form of 800 by 600 whose page declares a 32-pixel title bar
// without the 138 pixels of caption buttons at its right, a 32-pixel icon, and
// no sizing border over the title bar.
class HostAreasTest : public HostTest {
 protected:
  void SetUp() override {
    MakeHost();
    for (HWND window : {form(), renderer()}) {
      kiv::SetAsTitleBarAreas(window, -138, 32);
      kiv::SetAsSystemMenuIconAreas(window, 32, 32);
      kiv::SetAsNonBorderAreas(window, -138, 32);
    }
  }
};

struct HitCase {
  const char* where;
  int x, y;  // client coordinates of the 800 by 600 form
  LRESULT expected;
};

TEST_F(HostAreasTest, FormAnswersHitTestsByTheDeclaredAreas) {
  const HitCase cases[] = {
      {"icon", 12, 12, HTSYSMENU},
      {"icon at the very corner, no border there", 1, 1, HTSYSMENU},
      {"title", 400, 16, HTCAPTION},
      {"top edge above the title", 300, 2, HTCAPTION},
      {"caption button", 780, 16, HTCLIENT},
      {"top edge above the buttons", 780, 2, HTTOP},
      {"top-right corner", 798, 1, HTTOPRIGHT},
      {"below the title bar", 400, 32, HTCLIENT},
      {"left edge", 2, 300, HTLEFT},
      {"right edge", 797, 300, HTRIGHT},
      {"bottom-left corner", 1, 598, HTBOTTOMLEFT},
      {"bottom edge", 400, 599, HTBOTTOM},
      {"page", 300, 300, HTCLIENT},
      {"outside the form", 900, 300, HTNOWHERE},
  };
  for (const HitCase& c : cases) {
    EXPECT_EQ(HitTest(form(), form(), c.x, c.y), c.expected) << c.where;
  }
}

TEST_F(HostAreasTest, PageWindowsLetTheFormAnswerWhereItIsNoClient) {
  EXPECT_EQ(HitTest(renderer(), form(), 400, 16), HTTRANSPARENT);  // title
  EXPECT_EQ(HitTest(renderer(), form(), 2, 300), HTTRANSPARENT);   // sizing band
  EXPECT_EQ(HitTest(renderer(), form(), 300, 300), HTCLIENT);
  EXPECT_EQ(HitTest(browser(), form(), 400, 16), HTTRANSPARENT);
}

TEST_F(HostAreasTest, AMaximizedFormHasNoSizingBand) {
  ShowWindow(form(), SW_MAXIMIZE);
  EXPECT_EQ(HitTest(form(), form(), 2, 300), HTCLIENT);
  EXPECT_EQ(HitTest(form(), form(), 400, 2), HTCAPTION);
}

TEST_F(HostAreasTest, AnAreaReplacesTheOneBeforeAndAnEmptyOneRemovesIt) {
  kiv::SetAsTitleBarAreas(form(), 100, 50);
  EXPECT_EQ(HitTest(form(), form(), 90, 40), HTCAPTION);
  EXPECT_EQ(HitTest(form(), form(), 400, 16), HTCLIENT);
  kiv::SetAsTitleBarAreas(form(), 100, 0);
  kiv::SetAsSystemMenuIconAreas(form(), 0, -1);
  EXPECT_EQ(HitTest(form(), form(), 90, 40), HTCLIENT);
  EXPECT_EQ(HitTest(form(), form(), 12, 12), HTCLIENT);
}

TEST_F(HostTest, AreasSentToTheRendererAloneAreKeptAndOthersIgnored) {
  MakeHost();
  kiv::SetAsTitleBarAreas(renderer(), 0, 40);
  EXPECT_EQ(HitTest(form(), form(), 400, 20), HTCAPTION);
  kiv::SetAsTitleBarAreas(host_->widget_window(), 0, 0);  // not a window the protocol names
  EXPECT_EQ(HitTest(form(), form(), 400, 20), HTCAPTION);
  // Both integers arrive whole, as the library sends them.
  kiv::SetAsNonBorderAreas(renderer(), -1, 70000);
  EXPECT_EQ(host_->kept().non_border.width, -1);
  EXPECT_EQ(host_->kept().non_border.height, 70000);
}

TEST_F(HostTest, FramedFormTakesTitleBarAreasInsideItsClientArea) {
  page_host::Options options;
  options.framed = true;
  MakeHost(options);
  EXPECT_EQ(HitTest(form(), form(), 300, 10), HTCLIENT);
  kiv::SetAsTitleBarAreas(form(), 0, 30);
  EXPECT_EQ(HitTest(form(), form(), 300, 10), HTCAPTION);
  EXPECT_EQ(HitTest(form(), form(), 300, 100), HTCLIENT);
}

TEST_F(HostTest, TransparencyReadsNegativeUntilSetThenAsSet) {
  MakeHost();
  EXPECT_LT(kiv::GetTransparency(form()), 0);
  EXPECT_FALSE(GetWindowLongW(form(), GWL_EXSTYLE) & WS_EX_LAYERED);
  for (unsigned char alpha : {200, 0, 255}) {
    EXPECT_TRUE(kiv::SetTransparency(form(), alpha));
    EXPECT_EQ(kiv::GetTransparency(form()), alpha);
    EXPECT_TRUE(GetWindowLongW(form(), GWL_EXSTYLE) & WS_EX_LAYERED);
    BYTE applied = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(form(), nullptr, &applied, &flags));
    EXPECT_EQ(applied, alpha);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
  }
}

TEST_F(HostTest, TransparencyOutsideTheByteIsRefused) {
  MakeHost();
  kiv::SetTransparency(form(), 90);
  // The library sends a byte; anything else is a message of some other sender.
  EXPECT_EQ(SendMessageW(form(), kiv::FM_SET_TRANSPARENCY, 256, 0), 0);
  EXPECT_EQ(SendMessageW(form(), kiv::FM_SET_TRANSPARENCY, static_cast<WPARAM>(-1), 0), 0);
  EXPECT_EQ(kiv::GetTransparency(form()), 90);
}

}  // namespace
