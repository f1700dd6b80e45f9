// The ids a phone would give: its Android ID and the engine's device-unique id. On
// the desktop both are formed from /etc/machine-id: a SHA-256 of a fixed per-game
// salt and the machine id, in hex, so the raw machine id never leaves the machine. A
// machine without one (/etc/machine-id, /var/lib/dbus/machine-id) gets a random id of
// the game's own, kept in the data directory's "device-id".
#pragma once

#include <string>

namespace services {

// The device's Android ID; on the desktop the salted hash of the machine id (empty
// only when no id can be read or kept).
std::string androidId();
// Whether androidId() is a phone's real Android ID; false on the desktop, where it is
// the stand-in above.
bool platformHasAndroidId();
void setPlatformHasAndroidIdForTests(bool has);
// The engine's device-unique identifier: the same hash with another salt.
std::string deviceUniqueId();
// Where the machine id is read (tests); empty: /etc/machine-id.
void setMachineIdPathForTests(const std::string& path);

}  // namespace services
