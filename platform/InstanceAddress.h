#pragma once

#include <QString>

namespace platform {

// The name of the local socket (QLocalServer) where the running Fragdeck of this user listens for
// the others: on Linux a socket in the user's runtime folder ($XDG_RUNTIME_DIR) when it is theirs
// alone (owned by them, closed to everyone else), else in a folder of the temporary folder named
// with the user's id, which only they can enter (it is made so, and when someone else's stands
// there the address is empty: Fragdecks then do not meet); on Windows a
// pipe named with the user's name, which the server allows only its user to open.
QString InstanceAddress();

// Lets the running Fragdeck bring its window above this program's (Windows allows it only to the
// program the player is using); nothing to do on Linux.
void LetRunningInstanceComeForward();

} // namespace platform
