/*
 * Connects the network layer to the configuration tables, the session module and the shared clock
 * at start-up, and clears its process-wide state on reset.
 */
#include "net/NetRegistration.h"

#include "boot/config/ConfigManager.h"
#include "net/NetLog.h"
#include "net/PacketObject.h"
#include "net/ProtocolLoggerFilter.h"
#include "net/Session.h"
#include "net/Socket.h"
#include "util/TimeDate.h"

namespace net {

void RegisterNet() {
    boot::ConfigManager::RegisterTable<ProtocolLoggerFilters>();
    Session::Register();
    util::ServerClockSource::state.Set([] {
        util::ServerClockSource::State clock;
        auto session = Session::instance();
        // Without a session the default State goes back; otherwise the fields are read from the
        // session each time the function is called.
        if (!session) return clock;
        clock.exists = true;
        clock.connected = session->connected();
        clock.serverTimeStamp = session->serverTimeStamp();
        clock.serverLocalTimeStamp = session->serverLocalTimeStamp();
        clock.serverTimeZoneDiff = session->serverTimeZoneDiff();
        return clock;
    });
}

void ResetNet() {
    Session::ResetHandlers();
    PacketObject::ForgetRegisteredPackets();
    SetLogSink({});
}

}  // namespace net
