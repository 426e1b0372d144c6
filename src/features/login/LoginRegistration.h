#pragma once
// The account and login feature: its module, windows, tables and the plug points it provides.
namespace login {

void RegisterLogin();
void ResetLogin();

}  // namespace login
