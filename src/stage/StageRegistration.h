#pragma once
// The PVE stages' part of start-up (their config tables: scene events, frame events, monster attributes; and the
// XML forms of their records; the scene-event engine) and of the process-wide reset (the hooks they declare).
namespace stage {

void RegisterStage();
void ResetStage();

}  // namespace stage
