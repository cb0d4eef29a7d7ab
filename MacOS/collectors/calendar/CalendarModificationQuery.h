#pragma once

#include "MacOS/collectors/query/SpotlightQuery.h"

#include <QByteArray>
#include <QHash>

// The query for calendar files written since its position: it reports the events of each
// written file that are new or changed, by their UIDs. A file seen for the first time reports
// all of its events; a calendar of one file with many events then reports only those that
// changed. Items: {"ID": uid}.
class CalendarModificationQuery : public SpotlightQuery {
    Q_OBJECT
public:
    static inline const QString idKey = QStringLiteral("ID");

    explicit CalendarModificationQuery(QObject* parent = nullptr);

protected:
    QList<QVariantMap> prepareItems(const QVariantMap& attributes) const override;

private:
    // What each file held when last read; the query's thread only.
    mutable QHash<QString, QHash<QString, QByteArray>> m_knownDigests;
};
