#pragma once

#include <QString>

class MainView;

// Hands address to the player's browser or mail program (only http, https and mailto ones), and
// tells the player in language when nothing opened it.
void OpenAddressForPlayer(const QString& address, MainView& view, const QString& language);
