#pragma once
// The PVE stages' part of start-up (their config tables: scene events, frame events, monster attributes; and the
// XML forms of their records) and of the process-wide reset (nothing of their own yet).
namespace stage {

void RegisterStage();
void ResetStage();

}  // namespace stage
