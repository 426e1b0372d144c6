#pragma once
// Start-up of the feature subsystems: the XML forms of their config records, and what their records
// and modules provide to the layers below them (the sensitive-word list of the login records to the utilities' text checks, the atlas
// icons to the item cells, the global overlay's message to the session), bound once before the
// config tables load.
namespace features {

void RegisterFeatures();

}  // namespace features
