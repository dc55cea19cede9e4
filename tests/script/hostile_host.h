// What the hostile corpus (hostile_corpus.h) needs of its host: every message
// the host's windows receive counted, and the count offered to the script as
// the global function takeMessages().
#ifndef KIV_TESTS_SCRIPT_HOSTILE_HOST_H_
#define KIV_TESTS_SCRIPT_HOSTILE_HOST_H_

#include <v8.h>

#include "script_test.h"

namespace kiv_script_test {

// Subclasses the host's four windows so that each message they receive is
// counted, whatever it is.
void CountMessagesOf(const Host& host);

// Defines takeMessages() on the context's global: it dispatches the posted
// messages waiting in this thread's queue, then returns how many messages the
// counted windows received since its last call.
void DefineTakeMessages(v8::Isolate* isolate, v8::Local<v8::Context> context);

}  // namespace kiv_script_test

#endif  // KIV_TESTS_SCRIPT_HOSTILE_HOST_H_
