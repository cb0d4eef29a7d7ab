#include "TextExchange.h"

#include "MacOS/exchange/archive/ArchivePackage.h"
#include "MacOS/exchange/import/ImportErrors.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/TextElement.h"
#include "platform/appkit/AttributedText.h"
#include "platform/appkit/RtfReader.h"
#include "platform/foundation/StringFormat.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

inline const QString rtfExtension = QStringLiteral("rtf");

std::optional<appkit::AttributedText> readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > appkit::RtfReader::MaximumInputSize)
        return std::nullopt;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return appkit::AttributedText::fromRtf(data);
}

// The local text, two line feeds without attributes, and the imported text with its own.
appkit::AttributedText appended(const appkit::AttributedText& local, const appkit::AttributedText& imported)
{
    std::unique_ptr<QTextDocument> document = local.copyOfDocument();
    QTextCursor cursor(document.get());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n\n"), QTextCharFormat());
    cursor.insertFragment(QTextDocumentFragment(&imported.document()));
    return appkit::AttributedText::fromDocument(*document);
}

} // namespace

bool TextExporter::exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error*)
{
    // The stored rich text goes as it is, also when it cannot be read here: it may still hold
    // what the user wrote, and the archive keeps it.
    auto* text = dynamic_cast<TextElement*>(element);
    QByteArray data = text ? text->textData() : QByteArray();
    if (data.isEmpty())
        data = appkit::AttributedText().rtf();
    files.append(ExporterFile::withData(data, rtfExtension));
    node.setAttribute(ArchivePackage::fileIDAttribute, files.last().globalID());
    return true;
}

bool TextImporter::importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error)
{
    const std::optional<QString> fileID = node.attribute(ArchivePackage::fileIDAttribute);
    if (!fileID)
        return failWith(error, QStringLiteral("Missing attribute 'fileID'"));
    const ImporterFile* file = files.value(*fileID);
    if (!file)
        return failWith(error, foundation::format(QStringLiteral("Missing file with ID: %@"), *fileID));
    const std::optional<appkit::AttributedText> imported = readText(file->tempPath());
    if (!imported)
        return failWith(error, QStringLiteral("Unable to create attributed string"));

    TextElement* element = day->textElement();
    const appkit::AttributedText local = element->text();
    const QString solution = error ? ImportErrors::solution(*error) : QString();
    foundation::Error stored;
    bool set = true;
    if (solution == ImportErrors::useLocalTextSolution)
        return true;
    if (solution == ImportErrors::useImportedTextSolution) {
        set = element->setText(*imported, &stored);
    } else if (solution == ImportErrors::appendImportedTextSolution) {
        set = element->setText(local.isEmpty() ? *imported : appended(local, *imported), &stored);
    } else if (!local.isEmpty() && local.string() != imported->string()) {
        if (error) {
            const QVariantMap texts{{ImportErrors::localTextInfoKey, QVariant::fromValue(local)},
                                    {ImportErrors::importedTextInfoKey, QVariant::fromValue(*imported)}};
            *error = ErrorAdditions::errorWithUserInfo({{foundation::ErrorKey::LocalizedDescription, LocalizationAdditions::localizedStringForKey(this, QStringLiteral("UnableToMerge"))},
                                                        {ImportErrors::infoKey, texts},
                                                        {ImportErrors::handlerClassNameKey, ImportErrors::textHandlerClass}});
        }
        return false;
    } else {
        set = element->setText(*imported, &stored);
    }
    // A stored text that cannot be read is never replaced: it may hold what the user wrote.
    return set || failWith(error, QStringLiteral("Unable to set the imported text"), stored);
}
