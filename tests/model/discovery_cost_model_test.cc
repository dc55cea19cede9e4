// What the library's calls cost the platform, counted in the model:
// SetupKivObject runs CanUseNode for every script context, so it must stay at
// one or two file-attribute queries.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "include/kiv.h"
#include "model/control.h"

namespace {

namespace control = win32model::control;

// Runs CanUseNode against a real scratch folder holding different mixes of node.dll and uv.dll,
// and checks for each case both the answer and how many file-attribute queries the model counted.
// uv.dll is asked about only once node.dll is found, so the count is two, one or, without a module
// file name, zero.
TEST(RobustCostTest, CanUseNodeAsksForAtMostTwoFileAttributes) {
  char folder[] = "/tmp/kiv-robust-cost-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  // The array's size includes the terminating null, hence the minus one; after the loop below,
  // /tmp/x reads Z:\tmp\x.
  std::wstring windows_folder = L"Z:" + std::wstring(folder, folder + sizeof folder - 1);
  for (wchar_t& c : windows_folder) {
    if (c == L'/') c = L'\\';
  }
  const std::string node = std::string(folder) + "/node.dll";
  const std::string uv = std::string(folder) + "/uv.dll";
  struct Case {
    const char* name;
    bool node, uv, readable;
    bool can_use_node;
    size_t queries;
  };
  const Case cases[] = {
      {"both libraries", true, true, true, true, 2},
      {"node only", true, false, true, false, 2},
      {"uv only: not looked for without node", false, true, true, false, 1},
      {"neither", false, false, true, false, 1},
      {"no module file name: nothing looked for", true, true, false, false, 0},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    control::Reset();
    // Each case starts with neither file, whatever the previous one created.
    unlink(node.c_str());
    unlink(uv.c_str());
    if (each.node) std::ofstream(node) << "";
    if (each.uv) std::ofstream(uv) << "";
    control::SetModuleFileName(windows_folder + L"\\host.exe");
    if (!each.readable) control::FailModuleFileName(ERROR_ACCESS_DENIED);
    // Counting from here leaves out queries made during setup.
    const size_t before = control::FileAttributeQueryCount();
    EXPECT_EQ(kiv::CanUseNode(), each.can_use_node);
    EXPECT_EQ(control::FileAttributeQueryCount() - before, each.queries);
  }
  control::Reset();
  unlink(node.c_str());
  unlink(uv.c_str());
  // rmdir removes only an empty folder, so both files go first.
  rmdir(folder);
}

}  // namespace
