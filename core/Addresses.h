#pragma once

#include <QString>

class MainView;
class QObject;

// Hands address to the player's browser or mail program (only http, https and mailto ones), and
// tells the player in language when nothing opened it: at once, or when the desktop's opener ends
// with a failure soon after, while watcher (what the watches on started programs belong to) lives.
void OpenAddressForPlayer(const QString& address, MainView& view, const QString& language,
                          QObject& watcher);
