#pragma once

#include <QString>

// Who makes Fragdeck: named by the about text and opened by its contact and website links.
namespace Author {
inline const QString Name = QStringLiteral("the Fragdeck team");
inline const QString ContactAddress = QStringLiteral("fragdeck@example.org");
inline const QString SiteName = QStringLiteral("Fragdeck");
inline const QString Website = QStringLiteral("https://fragdeck.example.org");
} // namespace Author
