#pragma once
// The login feature's start-up: the sensitive-word table and its words for the text checks; the reset gives back the
// built-in words.
namespace login {

void RegisterLogin();
void ResetLogin();

}  // namespace login
