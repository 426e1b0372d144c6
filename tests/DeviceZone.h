#pragma once
// Puts the process in a time zone for one test, the way a device's zone setting would (TZ, read by the C
// library), and restores the zone it had.
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace testzone {

class DeviceZone {
public:
    // A POSIX zone string ("<-12>12" is twelve hours behind UTC) needs no zone files.
    explicit DeviceZone(const char* tz) {
        if (const char* old = getenv("TZ")) old_ = old;
        Set(tz);
    }
    ~DeviceZone() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    DeviceZone(const DeviceZone&) = delete;
    DeviceZone& operator=(const DeviceZone&) = delete;

    // The device's zone changed while the client runs.
    static void Set(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::optional<std::string> old_;
};

}  // namespace testzone
