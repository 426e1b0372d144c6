#pragma once
// The chat and friend feature's start-up: the chat module (its own session with the chat server), the friend
// module, and the services of other features that they provide.
namespace chat {

void RegisterChat();
void ResetChat();

}  // namespace chat
