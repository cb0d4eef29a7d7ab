// Feeds arbitrary bytes to the reader of an archive day's "info.xml", as the import reads it.
// Besides crashes and sanitizer findings it checks what the reader promises: a refused document
// says why, and the values of a document it accepted, written again into a new document as an
// export writes what was imported, give well-formed XML that reads back to the same values.
// (The leniently read tree itself is never written: it may keep what it repaired around.)

#include "FuzzPromise.h"

#include "MacOS/exchange/archive/ArchiveDayDocument.h"
#include "MacOS/exchange/archive/ArchiveFormats.h"

#include <QCoreApplication>

#include <cstdint>

namespace {

const QList<QString> imageAttributes{QStringLiteral("fileID"), QStringLiteral("thumbnailFileID"), QStringLiteral("index"), QStringLiteral("date"),
                                     QStringLiteral("createDate"), QStringLiteral("name")};

struct NodeSummary {
    std::optional<QString> id;
    std::optional<QString> fileID;
    QList<QList<std::optional<QString>>> images;
    friend bool operator==(const NodeSummary&, const NodeSummary&) = default;
};

QList<NodeSummary> summaryOf(const xml::Document& document)
{
    QList<NodeSummary> nodes;
    for (const xml::Element& element : ArchiveDayDocument::elementNodes(document)) {
        NodeSummary summary{element.attribute(QStringLiteral("id")), element.attribute(QStringLiteral("fileID")), {}};
        for (const xml::Element& images : element.children(QStringLiteral("Images"))) {
            for (const xml::Element& image : images.children(QStringLiteral("Image"))) {
                QList<std::optional<QString>> values;
                for (const QString& name : imageAttributes)
                    values.append(image.attribute(name));
                summary.images.append(values);
                // The value readers run on whatever the attributes hold.
                ArchiveFormats::dateFromString(image.attribute(QStringLiteral("date")).value_or(QString()));
                ArchiveFormats::lenientIntegerValue(image.attribute(QStringLiteral("index")).value_or(QString()));
            }
        }
        nodes.append(summary);
    }
    return nodes;
}

void setIfPresent(xml::Element& element, const QString& name, const std::optional<QString>& value)
{
    if (value)
        element.setAttribute(name, *value);
}

// The values of the summary in a new document of the writer's own.
xml::Document written(const QList<NodeSummary>& nodes)
{
    xml::Document document = xml::Document::withRoot(QStringLiteral("Day"));
    xml::Element root = document.root();
    for (const NodeSummary& node : nodes) {
        xml::Element element = root.appendChild(QStringLiteral("Element"));
        setIfPresent(element, QStringLiteral("id"), node.id);
        setIfPresent(element, QStringLiteral("fileID"), node.fileID);
        if (node.images.isEmpty())
            continue;
        xml::Element images = element.appendChild(QStringLiteral("Images"));
        for (const QList<std::optional<QString>>& values : node.images) {
            xml::Element image = images.appendChild(QStringLiteral("Image"));
            for (qsizetype index = 0; index < imageAttributes.size(); ++index)
                setIfPresent(image, imageAttributes.at(index), values.at(index));
        }
    }
    return document;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    static int argc = 1;
    static char name[] = "fuzz_archiveinfo";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString why;
    const std::optional<xml::Document> document = ArchiveDayDocument::read(input, &why);
    if (!document) {
        fuzz::require(!why.isEmpty(), "a refused document says why");
        return 0;
    }
    fuzz::require(!document->root().isNull(), "an accepted document has a root");
    const xml::Document rewritten = written(summaryOf(*document));
    const std::optional<xml::Document> again = xml::Document::read(rewritten.toIndentedXml(), xml::Document::Reading::Strict, &why);
    fuzz::require(again.has_value(), "what was read writes out as well-formed XML");
    fuzz::require(summaryOf(*again) == summaryOf(rewritten), "the written document reads back to the same values");
    return 0;
}
