#pragma once
// The campaign tasks' start-up: the task table.
namespace chase {

void RegisterChase();
void ResetChase();

}  // namespace chase
