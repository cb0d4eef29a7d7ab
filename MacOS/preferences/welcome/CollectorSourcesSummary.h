#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the collectors will read on this machine, found where they look for it: the mail and
// calendar folders that exist and the browsers that keep a history. Told on the wizard's last
// page, so that a user whose mail lies elsewhere learns where to name it.
namespace CollectorSourcesSummary {

struct Source {
    // The strings-table key of the kind of source ("Mail", "Calendars", "Browsers").
    QString kindKey;
    // Existing places, "~" for the home folder; empty when none was found.
    QStringList places;
};

QList<Source> sources();

// The sources as lines of text, with the settings file to name other folders in.
QString text();

} // namespace CollectorSourcesSummary
