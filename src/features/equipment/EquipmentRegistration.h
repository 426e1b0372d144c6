#pragma once
// The equipment feature's start-up: the equipment window, its cell components and the warehouse's decompose page.
namespace equipment {

void RegisterEquipment();
void ResetEquipment();

}  // namespace equipment
