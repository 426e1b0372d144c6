#pragma once
// The XML form's part of start-up and of the process-wide reset: nothing of its own; every record family's form is
// registered by the layer its records live in, and type descriptions and forms describe code, not state.
namespace configxml {

void RegisterConfigXml();
void ResetConfigXml();

}  // namespace configxml
