// Where a program that runs V8 (kiv-host, the script tests, the benchmarks)
// gets its V8 from. Each such program is built in one of two ways:
//
//   - against a V8 library that it starts itself (Debian's libnode, or the
//     V8 a host names with KIV_V8_INCLUDE_DIR and KIV_V8_LIBRARIES);
//   - as a Node.js native addon run inside an official `node` executable,
//     whose V8 it then uses (the engines that come only as a node binary).
//
// The program's own code is the same for both: it is entered through
// ProgramMain (program.h) and takes its isolate from AcquireIsolate.
#ifndef KIV_EMBEDDING_EMBEDDING_H_
#define KIV_EMBEDDING_EMBEDDING_H_

#include <v8.h>

#include "embedding/program.h"

namespace kiv_embedding {

// An isolate to work in, which the caller enters itself. Built against a
// library: a new isolate of the program's own (V8 starts at the first call).
// Inside node: node's isolate, the one the program is running on.
v8::Isolate* AcquireIsolate();

// Gives back an isolate from AcquireIsolate; the program's own is disposed of.
void ReleaseIsolate(v8::Isolate* isolate);

// A further isolate of the program's own, for work on another thread, which
// enters it there; inside node it is registered with node's platform, as
// node requires of every isolate. Disposed of with DisposeIsolate.
v8::Isolate* NewIsolate();
void DisposeIsolate(v8::Isolate* isolate);

}  // namespace kiv_embedding

#endif  // KIV_EMBEDDING_EMBEDDING_H_
