#pragma once
// The guide feature's start-up: the guide, story and dialogue answer tables.
namespace guide {

void RegisterGuide();
void ResetGuide();

}  // namespace guide
