// The executable of a program built as a Node.js addon: it replaces itself
// with node running node-program.js, which loads <this program>.node from
// beside it and runs it with this command line. Same path, arguments, exit
// code and output as a program built as an executable.
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#ifndef KIV_NODE_EXECUTABLE
#error "KIV_NODE_EXECUTABLE names the node executable to run"
#endif

int main(int argc, char** argv) {
  char buffer[PATH_MAX + 1];
  const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (length <= 0) {
    std::perror("/proc/self/exe");
    return 127;
  }
  const std::string self(buffer, static_cast<size_t>(length));
  const std::string folder = self.substr(0, self.rfind('/'));
  std::string runner = folder + "/node-program.js";
  std::string addon = self + ".node";
  std::string node = KIV_NODE_EXECUTABLE;
  // Only the program's own command line counts, not options meant for
  // another node.
  unsetenv("NODE_OPTIONS");
  std::string executable = self;
  std::vector<char*> arguments = {node.data(), runner.data(), addon.data(), executable.data()};
  std::string program = argc > 0 ? argv[0] : self;
  arguments.push_back(program.data());
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  execv(node.c_str(), arguments.data());
  std::perror(node.c_str());
  return 127;
}
