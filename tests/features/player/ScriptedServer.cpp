// The network tests' scripted server, built into this program too: the profile window's requests go to it.
#include "net/ScriptedServer.cpp"
