// The main of a program built as an executable.
#include "embedding/program.h"

int main(int argc, char** argv) { return kiv_embedding::ProgramMain(argc, argv); }
