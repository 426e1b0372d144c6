#pragma once
// The engine layer's part of start-up and of the process-wide reset. The engine stands in for the platform, so its
// reset brings back what a freshly started device shows: default device and application info, no loaded bundle
// or resource, no pending asset request, tween or HTTP transfer, an in-memory key-value store, the log console on,
// full listener volume, no active render target, default layer names, a clock and an input state before their
// first frame, no registered component kind. The data folders stay where the caller put them (they are the
// device's storage).
namespace engine {

void RegisterEngine();
void ResetEngine();

}  // namespace engine
