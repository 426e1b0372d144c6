#pragma once
// Helpers the charge files share: a packet handler's entry, sending, the charge window's texts.
#include <memory>
#include <string>
#include "boot/config/ConfigText.h"
#include "core/PacketHandlers.h"
#include "features/charge/Window_Charge.h"
#include "net/Session.h"

namespace charge {

template <class M, class P>
core::PacketHandlerInfo On(void (P::*method)(M&)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}
inline void Send(const std::shared_ptr<net::PacketObject>& m) {
    if (auto session = net::Session::instance()) session->Send(m);
}
inline std::string Text(int32_t index) { return boot::ConfigText::GetDefalutString(Window_Charge::kText, index); }

}  // namespace charge
