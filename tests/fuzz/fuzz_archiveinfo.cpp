// Feeds arbitrary bytes to the reader of an archive day's "info.xml", as the import reads it.
// Besides crashes and sanitizer findings it checks what the reader promises: a refused document
// says why, and a document it accepted writes out as well-formed XML that reads back to the
// same Element nodes with the same identifiers and file references.

#include "FuzzPromise.h"

#include "MacOS/exchange/archive/ArchiveDayDocument.h"
#include "MacOS/exchange/archive/ArchiveFormats.h"

#include <QCoreApplication>

#include <cstdint>

namespace {

struct NodeSummary {
    std::optional<QString> id;
    std::optional<QString> fileID;
    qsizetype images = 0;
    friend bool operator==(const NodeSummary&, const NodeSummary&) = default;
};

QList<NodeSummary> summaryOf(const xml::Document& document)
{
    QList<NodeSummary> nodes;
    for (const xml::Element& element : ArchiveDayDocument::elementNodes(document)) {
        NodeSummary summary{element.attribute(QStringLiteral("id")), element.attribute(QStringLiteral("fileID")), 0};
        for (const xml::Element& images : element.children(QStringLiteral("Images"))) {
            for (const xml::Element& image : images.children(QStringLiteral("Image"))) {
                ++summary.images;
                // The value readers run on whatever the attributes hold.
                ArchiveFormats::dateFromString(image.attribute(QStringLiteral("date")).value_or(QString()));
                ArchiveFormats::lenientIntegerValue(image.attribute(QStringLiteral("index")).value_or(QString()));
            }
        }
        nodes.append(summary);
    }
    return nodes;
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
    const QByteArray written = document->toIndentedXml();
    const std::optional<xml::Document> again = xml::Document::read(written, xml::Document::Reading::Strict, &why);
    fuzz::require(again.has_value(), "what was read writes out as well-formed XML");
    fuzz::require(summaryOf(*again) == summaryOf(*document), "the written document reads back to the same elements");
    return 0;
}
