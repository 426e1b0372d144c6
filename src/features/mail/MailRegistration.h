#pragma once
// The mail feature's start-up: the mail module, the mailbox window and the home menu's mail red dot.
namespace mail {

void RegisterMail();
void ResetMail();

}  // namespace mail
