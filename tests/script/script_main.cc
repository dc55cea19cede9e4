// The script tests' entry, in either embedding (embedding/): the isolates come
// from it, one per suite.
#include <gmock/gmock.h>

#include "embedding/program.h"

int kiv_embedding::ProgramMain(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
