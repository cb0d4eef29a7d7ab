#include "ArchiveDayDocument.h"

#include "ArchivePackage.h"

namespace ArchiveDayDocument {

std::optional<xml::Document> read(const QByteArray& bytes, QString* why)
{
    if (bytes.size() > ArchivePackage::maximumInfoFileSize) {
        if (why)
            *why = QStringLiteral("the document is larger than %1 bytes").arg(ArchivePackage::maximumInfoFileSize);
        return std::nullopt;
    }
    return xml::Document::read(bytes, xml::Document::Reading::Lenient, why);
}

QList<xml::Element> elementNodes(const xml::Document& document)
{
    const xml::Element root = document.root();
    return root.isNamed(ArchivePackage::dayNodeName) ? root.children(ArchivePackage::elementNodeName) : QList<xml::Element>();
}

} // namespace ArchiveDayDocument
