#pragma once

#include <QSize>

class QPainter;

// The window skins: the five windows, the message window, and the install preview and progress.
// Each carries the frame, the panel outlines around the places where the window's controls sit, and
// for the draggable windows the close mark; captions are drawn on top by the windows, so the skins
// hold no words.
namespace skins {

inline constexpr QSize MainSize{640, 480};
inline constexpr QSize DescriptionSize{354, 282};
inline constexpr QSize LaunchOptionsSize{351, 402};
inline constexpr QSize FolderErrorSize{351, 115};
inline constexpr QSize QuitSize{171, 115};
inline constexpr QSize MessageSize{420, 200};
inline constexpr QSize InstallSize{460, 400};
inline constexpr QSize ProgressSize{420, 120};

void paintMain(QPainter& p);
void paintDescription(QPainter& p);
void paintLaunchOptions(QPainter& p);
void paintFolderError(QPainter& p);
void paintQuit(QPainter& p);
void paintMessage(QPainter& p);
void paintInstall(QPainter& p);
void paintInstallWithBox(QPainter& p);
void paintProgress(QPainter& p);

} // namespace skins
