#pragma once
// The network layer's part of start-up (the protocol logging filter table, the session module, the collection of
// the message catalogue at game initialisation, the server clock for the time functions of the utilities) and of
// the process-wide reset (the shared handler table, the collected catalogue, the overlay hook and the log sink).
namespace net {

void RegisterNet();
void ResetNet();

}  // namespace net
