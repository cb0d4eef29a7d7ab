#pragma once

#include <QString>

// The requests the agent posts on the session bus to the running main program; both programs
// must name them alike.
namespace ProgramNotifications {

// Opens the preference window.
inline const QString openPreferences = QStringLiteral("Lorvendale_OpenPreferences");
// Brings the main window forward on today's page, ready for writing.
inline const QString showCurrentPage = QStringLiteral("Lorvendale_ShowCurrentPage");

} // namespace ProgramNotifications
