#pragma once
// The shops' start-up: the shop module, the entry cell, the fashion shop, the travelling merchant and the two
// exchange windows, and the global services' diamond exchange prompt.
namespace shop {

void RegisterShop();
void ResetShop();

}  // namespace shop
