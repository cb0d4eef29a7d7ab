#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace sys {

// The parts of the freedesktop desktop-entry format that login items and application lookup
// need: the main group's keys, string escapes and the quoting of the Exec key.
namespace DesktopEntry {

// The header line of the group that describes the entry itself.
inline constexpr char mainGroupHeader[] = "[Desktop Entry]";

// The keys of the main group with their values unescaped; a key given twice keeps its last value.
// Comments, the keys of other groups and lines without a key are passed over.
QHash<QByteArray, QString> mainGroupValues(const QByteArray& text);

// The escapes of a string value: "\s", "\n", "\t", "\r" and "\\".
QString escapeValue(const QString& text);
QString unescapeValue(const QString& value);

// One Exec argument, double-quoted when it holds a reserved character, with "%" doubled.
QString quoteExecArgument(const QString& argument);
// The Exec value (before the string escapes) of a program and its arguments.
QString execCommand(const QStringList& programAndArguments);
// The program and arguments of an Exec value (after the string escapes); nothing when the
// quoting is broken. Field codes such as "%f" are left out, "%%" becomes "%".
std::optional<QStringList> splitExecCommand(const QString& command);

} // namespace DesktopEntry

} // namespace sys
