// Random form messages and standard messages with random and edge arguments,
// as any process may send them to a host's windows: for the fuzz tests of
// kiv::host in one process (host_fuzz_contract_test.cc, and on the model with monitors
// left of and above the primary) and from a second process under Wine.
#ifndef KIV_TESTS_CONTRACT_HOST_FUZZ_H_
#define KIV_TESTS_CONTRACT_HOST_FUZZ_H_

#include <windows.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "form/protocol.h"

namespace kiv_test {

struct FuzzMessage {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

class HostFuzzer {
 public:
  // windows: the host's own windows, the targets and some of the values.
  // forged_ends: also WM_DESTROY and WM_NCDESTROY, which only another thread
  // or process may send without ending the window for its own process.
  HostFuzzer(std::vector<HWND> windows, uint32_t seed, bool forged_ends)
      : windows_(std::move(windows)), random_(seed), forged_ends_(forged_ends) {}

  FuzzMessage Next() {
    FuzzMessage next = {windows_[Below(windows_.size())], 0, Value(), static_cast<LPARAM>(Value())};
    if (Below(3) != 0) {
      // Every number around and within the protocol's range, used or not.
      next.message =
          kiv::kFirstFormMessage - 2 + static_cast<UINT>(Below(kiv::kLastFormMessage - kiv::kFirstFormMessage + 5));
      // A menu tracked for one of the host's own windows waits for the user;
      // FM_TERMINATE would end the run.
      if (next.message == kiv::FM_TRACK_SYSTEM_MENU && IsOwn(next.wparam)) next.wparam ^= 0x40000000;
      if (next.message == kiv::FM_TERMINATE) next.message = kiv::FM_GET_SIZE;
      return next;
    }
    static const UINT kStandard[] = {WM_NCHITTEST, WM_SIZE,          WM_SYSCOMMAND, WM_CANCELMODE,
                                     WM_SETICON,   WM_INITMENUPOPUP, WM_DESTROY,    WM_NCDESTROY};
    next.message = kStandard[Below(forged_ends_ ? 8 : 6)];
    if (next.message == WM_SYSCOMMAND) {
      // The commands that end or hold the host (closing it, and the modal
      // loops of moving, sizing and menus, which wait for a user) are left out.
      static const WPARAM kCommands[] = {SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE, 0, 0x1234};
      next.wparam = kCommands[Below(5)] | Below(16);
    }
    if (next.message == WM_SETICON) next.lparam = Below(2) ? 0 : static_cast<LPARAM>(Random());
    return next;
  }

 private:
  size_t Below(size_t bound) { return static_cast<size_t>(random_() % bound); }
  uint32_t Random() { return static_cast<uint32_t>(random_()); }

  bool IsOwn(WPARAM value) const {
    for (HWND window : windows_) {
      if (reinterpret_cast<WPARAM>(window) == value) return true;
    }
    return false;
  }

  // An edge value, one of the host's handles, a pair of edge halves, or any
  // 32 bits.
  WPARAM Value() {
    static const uint32_t kEdges[] = {0,          1,          2,          255,        256,        0x7FFF,
                                      0x8000,     0xFFFF,     0x10000,    0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
                                      0x7FFF7FFF, 0x80008000, 0x8000FFFF, 0xFFFF8000, 0xC0000000, 0x00010001};
    switch (Below(4)) {
      case 0: return kEdges[Below(sizeof kEdges / sizeof kEdges[0])];
      case 1: return reinterpret_cast<WPARAM>(windows_[Below(windows_.size())]);
      case 2: return static_cast<WPARAM>(static_cast<uint32_t>(kiv::PackPair(Edge16(), Edge16())));
      default: return Random();
    }
  }

  int Edge16() {
    static const int kEdges[] = {0, 1, -1, SHRT_MIN, SHRT_MAX, -32000, 32000, -8, 100};
    return kEdges[Below(sizeof kEdges / sizeof kEdges[0])];
  }

  std::vector<HWND> windows_;
  std::mt19937 random_;
  bool forged_ends_;
};

// The seed of a run: KIV_FUZZ_SEED when set (to repeat a failure), else
// fixed.
inline uint32_t FuzzSeed() {
  const char* seed = std::getenv("KIV_FUZZ_SEED");
  return seed != nullptr ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : 20261231u;
}

}  // namespace kiv_test

#endif  // KIV_TESTS_CONTRACT_HOST_FUZZ_H_
