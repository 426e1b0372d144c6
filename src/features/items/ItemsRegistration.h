#pragma once
// The items feature's start-up: the item table, the item components, and what the layers below read of the item
// records (icons, percentage attributes, the stage's trap and item list, dressing).
namespace items {

void RegisterItems();
void ResetItems();

}  // namespace items
