#include "form/vocabulary.h"

namespace kiv {
namespace {

// In the order of the items of a standard system menu, which is also the order
// of the SystemCommand numbers.
constexpr UINT kWin32Commands[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
constexpr int kFirst = static_cast<int>(SystemCommand::RESTORE);
constexpr int kCount = static_cast<int>(sizeof kWin32Commands / sizeof kWin32Commands[0]);

}  // namespace

UINT Win32CommandOf(SystemCommand command) {
  // Compared before subtracting: any int may arrive from a script, INT_MIN too.
  const int value = static_cast<int>(command);
  return (value >= kFirst && value < kFirst + kCount) ? kWin32Commands[value - kFirst] : 0;
}

bool SystemCommandOf(UINT id, SystemCommand* command) {
  for (int i = 0; i < kCount; ++i) {
    if (kWin32Commands[i] == id) {
      *command = static_cast<SystemCommand>(kFirst + i);
      return true;
    }
  }
  return false;
}

}  // namespace kiv
