#pragma once

#include <QString>

// Posted on the default notification center with the diagram as object once the diagram sheet
// has stored a diagram's new settings; the pages that show that diagram build it again.
inline const QString DiagramChangedNotification = QStringLiteral("DiagramChanged");
