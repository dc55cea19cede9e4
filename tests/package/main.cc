// Uses the installed kiv: the public header, the form protocol header through
// the package's include path, a few exported functions, and kiv::host.
#include <kiv.h>
#include <kiv/host.h>

#include "form/protocol.h"

#include <cstdio>
#include <cstring>

int main() {
  static_assert(kiv::kFirstFormMessage > WM_USER, "form messages are private messages");

  int failures = 0;
  const bool single_process = kiv::SingleProcess();
  if (!single_process) {
    std::printf("SingleProcess() is false before any setter ran\n");
    ++failures;
  }
  kiv::SetNodeArgs("--x");
  const char* node_args = kiv::NodeArgs();
  if (node_args == nullptr || std::strcmp(node_args, "--x") != 0) {
    std::printf("NodeArgs() is not what SetNodeArgs stored\n");
    ++failures;
  }
  if (kiv::host::Attach(nullptr, nullptr, nullptr)) {
    std::printf("kiv::host::Attach took a form that is no window\n");
    ++failures;
  }
  std::printf("kiv package: SingleProcess=%d NodeArgs=%s\n", single_process ? 1 : 0,
              node_args != nullptr ? node_args : "(null)");
  return failures == 0 ? 0 : 1;
}
