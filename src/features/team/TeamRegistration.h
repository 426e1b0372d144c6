#pragma once
// The team stages' start-up: the room module, its windows and panels, and what the campaign and the stages ask
// of the rooms.
namespace team {

void RegisterTeam();
void ResetTeam();

}  // namespace team
