#pragma once
// The PVE stages' part of start-up: the XML forms of their config records.
namespace stage {

void RegisterStage();

}  // namespace stage
