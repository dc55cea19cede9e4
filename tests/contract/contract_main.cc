// Contract tests run as a GoogleTest program, or, started with --child=<role>,
// as the child process that a two-process test needs.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "support.h"

int main(int argc, char** argv) {
  const char kChild[] = "--child=";
  if (argc > 1 && std::strncmp(argv[1], kChild, sizeof kChild - 1) == 0) {
    auto role = kiv_test::ChildRoles().find(argv[1] + sizeof kChild - 1);
    if (role == kiv_test::ChildRoles().end()) return 97;
    std::vector<std::wstring> wide;
    for (int i = 2; i < argc; ++i) wide.emplace_back(argv[i], argv[i] + std::strlen(argv[i]));
    std::vector<wchar_t*> pointers;
    for (auto& each : wide) pointers.push_back(&each[0]);
    pointers.push_back(nullptr);
    return role->second(static_cast<int>(wide.size()), pointers.data());
  }
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
