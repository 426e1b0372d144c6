#pragma once
// The story feature's start-up: the story and dialogue answer tables.
namespace story {

void RegisterStory();
void ResetStory();

}  // namespace story
