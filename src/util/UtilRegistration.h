#pragma once
// The shared utilities' part of start-up and of the process-wide reset: the cached folders and texts, and every
// plug point the utilities declare (the higher layers bind them from their own registrations).
namespace util {

void RegisterUtil();
void ResetUtil();

}  // namespace util
