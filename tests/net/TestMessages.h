#pragma once
// Test-only message classes and a fixture helper that registers them.
#define NET_DEF_FILE "net/TestMessages.def"
#include "net/messages/DefineMessages.inc"
#undef NET_DEF_FILE

namespace nettest {

// Registers the test classes in the global registry once.
void RegisterTestMessages();

}  // namespace nettest
