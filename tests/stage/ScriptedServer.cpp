// The network tests' scripted server, built into this program too: the map modules' results go to it.
#include "net/ScriptedServer.cpp"
