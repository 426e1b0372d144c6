#pragma once
// The guide feature's start-up: the guide table.
namespace guide {

void RegisterGuide();
void ResetGuide();

}  // namespace guide
