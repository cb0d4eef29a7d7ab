#pragma once

#include "platform/xml/XmlDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A day's "info.xml" as the import reads it: leniently, repairing broken markup where it can,
// within the archive's size limit.
namespace ArchiveDayDocument {

std::optional<xml::Document> read(const QByteArray& bytes, QString* why = nullptr);
// The day's Element nodes in document order; none when the root is not "Day".
QList<xml::Element> elementNodes(const xml::Document& document);

} // namespace ArchiveDayDocument
