// A host program built beside kiv in one CMake project: the public header,
// the form protocol header, and a few exported functions, included as a host
// that uses the installed package includes them.
#include <kiv.h>

#include <cstdio>
#include <cstring>

#include "form/protocol.h"

int main() {
  static_assert(kiv::kFirstFormMessage > WM_USER, "form messages are private messages");
  const bool single_process = kiv::SingleProcess();
  kiv::SetNodeArgs("--x");
  const char* node_args = kiv::NodeArgs();
  std::printf("kiv as a subproject: SingleProcess=%d NodeArgs=%s\n", single_process ? 1 : 0,
              node_args != nullptr ? node_args : "(null)");
  return single_process && node_args != nullptr && std::strcmp(node_args, "--x") == 0 ? 0 : 1;
}
