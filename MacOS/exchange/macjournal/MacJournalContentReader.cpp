#include "MacJournalContentReader.h"

#include "MacJournalPackage.h"

#include "platform/appkit/RtfReader.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// An HTML text that loads nothing it names: no pictures, no style sheets, from nowhere.
class SelfContainedDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

void removeAttachments(QTextDocument& document)
{
    const QString attachment(QChar::ObjectReplacementCharacter);
    QTextCursor found = document.find(attachment);
    while (!found.isNull()) {
        found.removeSelectedText();
        found = document.find(attachment, found);
    }
}

std::unique_ptr<QTextDocument> readRtf(const MacJournalPackage& package, const QStringList& components, QString* errorText)
{
    const std::optional<QByteArray> bytes = package.readRegularFile(components, MacJournalContentReader::maximumItemSize, errorText);
    if (!bytes)
        return nullptr;
    auto document = std::make_unique<QTextDocument>();
    QString why;
    if (!appkit::RtfReader::read(*bytes, *document, &why)) {
        if (errorText)
            *errorText = why;
        return nullptr;
    }
    return document;
}

} // namespace

namespace MacJournalContentReader {

std::unique_ptr<QTextDocument> read(const MacJournalPackage& package, const QString& itemName, QString* errorText)
{
    const QStringList item{MacJournalPackage::contentFolderName, itemName};
    const qsizetype dot = itemName.lastIndexOf(QLatin1Char('.'));
    const QString kind = dot < 0 ? QString() : itemName.mid(dot + 1).toLower();
    std::unique_ptr<QTextDocument> document;
    if (kind == QStringLiteral("rtf")) {
        document = readRtf(package, item, errorText);
    } else if (kind == QStringLiteral("rtfd")) {
        document = readRtf(package, item + QStringList{QStringLiteral("TXT.rtf")}, errorText);
    } else if (kind == QStringLiteral("txt") || kind == QStringLiteral("text")) {
        if (const std::optional<QByteArray> bytes = package.readRegularFile(item, maximumItemSize, errorText)) {
            document = std::make_unique<QTextDocument>();
            document->setPlainText(QString::fromUtf8(*bytes));
        }
    } else if (kind == QStringLiteral("html") || kind == QStringLiteral("htm")) {
        if (const std::optional<QByteArray> bytes = package.readRegularFile(item, maximumItemSize, errorText)) {
            document = std::make_unique<SelfContainedDocument>();
            document->setHtml(QString::fromUtf8(*bytes));
        }
    } else if (errorText) {
        *errorText = QStringLiteral("no kind of text that can be read");
    }
    if (document)
        removeAttachments(*document);
    return document;
}

} // namespace MacJournalContentReader
