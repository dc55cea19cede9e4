// The entry of a program whose main is given by its embedding (see
// embedding.h): an executable's main, or the main function of a Node.js
// addon, calls it with the program's command line.
#ifndef KIV_EMBEDDING_PROGRAM_H_
#define KIV_EMBEDDING_PROGRAM_H_

namespace kiv_embedding {

// Defined by each program: its command line (argv[0] the path it was started
// as) and its exit code.
int ProgramMain(int argc, char** argv);

}  // namespace kiv_embedding

#endif  // KIV_EMBEDDING_PROGRAM_H_
