// Runs one page script in a fresh V8 isolate and context with the "kiv" object
// that SetupKivObject builds, as a CEF host does for every new context, plus
// the kiv-host extras: console.log and the host object.
#ifndef KIV_HOST_PAGE_RUNNER_H_
#define KIV_HOST_PAGE_RUNNER_H_

#include <cstdio>
#include <string>
#include <vector>

#include "host/reference_host.h"

namespace kiv_host {

// Runs the scripts in the files at paths (UTF-8 text) one after another in one
// context against host, as a page runs its script elements. Returns 0 when
// they ran to their end, 1 when one threw (the exception, with its file and
// line, goes to err; later files do not run) and 2 when a file cannot be
// read. console.log writes to out.
int RunPage(ReferenceHost& host, const std::vector<std::string>& paths, FILE* out, FILE* err);

}  // namespace kiv_host

#endif  // KIV_HOST_PAGE_RUNNER_H_
