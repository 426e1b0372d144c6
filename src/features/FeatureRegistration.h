#pragma once
// The feature subsystems' part of start-up and of the process-wide reset.
//
// Registration: the modules that exist (the global module); the config tables of the features (items,
// strengthening, evolving, souls and suits, growth, chase tasks, cooperation tasks, NPCs, pets, guides and stories,
// labyrinths, sensitive words); and what the features provide to the layers below them: the sensitive-word list to
// the text checks, the atlas icons to the item cells, the strengthening experience to the item shortcuts, the
// percentage attributes to the item records and the global overlay's message to the session.
// Reset: the built-in records that loaded rows replace and the features' plug points.
namespace features {

void RegisterFeatures();
void ResetFeatures();

}  // namespace features
