#pragma once

#include "platform/foundation/Error.h"
#include "platform/xml/XmlDocument.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Element;
class ExporterFile;

// One item node of an element's content, read attribute by attribute in the kind's order. The
// first attribute that is missing or unreadable is the node's failure; the reads after it
// answer empty values, so that a kind reads all its attributes and then asks whether one
// failed. An empty text stands for a value the item did not have, for values that items may
// lack (dates, numbers): the exporters write it so, and it reads back as no value.
class ContentNodeReader {
public:
    explicit ContentNodeReader(const xml::Element& node) : m_node(node) {}

    QString text(const QString& name, const QString& missing);
    // An invalid date for an empty text.
    QDateTime date(const QString& name, const QString& missing, const QString& invalid);
    std::optional<qint64> integer(const QString& name, const QString& missing, const QString& invalid);
    std::optional<double> temperature(const QString& name, const QString& missing, const QString& invalid);
    bool flag(const QString& name, const QString& missing);
    // Never unreadable: a text without leading digits is 0; an empty one is no value.
    std::optional<qint64> lenientInteger(const QString& name, const QString& missing);

    bool failed() const { return !m_failure.isNull(); }
    const QString& failure() const { return m_failure; }

private:
    std::optional<QString> attribute(const QString& name, const QString& missing);
    void fail(const QString& description);

    xml::Element m_node;
    QString m_failure;
};

// The writing side of the same conventions.
namespace ContentNodeWriter {

QString date(const QDateTime& date);
QString integer(std::optional<qint64> value);
QString temperature(std::optional<qint64> value);

} // namespace ContentNodeWriter

namespace ContentNodes {

// The item nodes of every container in document order; none, with `tooMany` as the failure,
// when they are more than an element may hold.
std::optional<QList<xml::Element>> itemNodes(const QList<xml::Element>& containers, const QString& itemName, QString* failure);

// "Missing attribute 'name'" with the kind's own ending: some kinds end their messages with a
// full stop, others not.
QString missingAttribute(const QString& name, bool fullStop);

} // namespace ContentNodes
