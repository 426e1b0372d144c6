#pragma once
// The message catalogue: every protocol record and message class, expanded from the .def
// files listed in AllDefs.inc. The classes' codec and copy code is compiled once, in
// Catalogue.cpp.
#include "net/PacketObject.h"

#define NET_DEF_FILE "net/messages/AllDefs.inc"
#include "net/messages/DefineMessages.inc"

namespace net {

#define PACKET(Name, ...) extern template class PacketObjectOf<Name>;
#include NET_DEF_FILE
#undef PACKET

// Calls f.template operator()<T>() for every catalogue class T, in declaration order.
template <class F>
void ForEachCatalogueType(F&& f) {
    (void)f;
#define PACKET(Name, ...) f.template operator()<Name>();
#include NET_DEF_FILE
#undef PACKET
}

}  // namespace net

#undef NET_DEF_FILE
