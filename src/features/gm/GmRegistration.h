#pragma once
// The GM tools' start-up, in a developer build only: the GM command module and the items' GM aid.
namespace gm {

void RegisterGm();
void ResetGm();

}  // namespace gm
