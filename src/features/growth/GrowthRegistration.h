#pragma once
// The growth feature's start-up: the awakening table.
namespace growth {

void RegisterGrowth();
void ResetGrowth();

}  // namespace growth
