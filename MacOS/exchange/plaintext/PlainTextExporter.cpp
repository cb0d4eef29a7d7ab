#include "PlainTextExporter.h"

#include "Core/elementsettings/TextConfigurationNode.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/TextElement.h"
#include "platform/appkit/AttributedText.h"
#include "platform/appkit/RtfWriter.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/Predicate.h"

#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString paragraphBreak = QStringLiteral("\n\n");

} // namespace

PlainTextExporter::PlainTextExporter(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &PlainTextExporter::write);
}

PlainTextExporter::~PlainTextExporter()
{
    cancel();
}

QString PlainTextExporter::description() const
{
    return QStringLiteral("<PlainTextExporter: %1 of %2 entries>").arg(m_elementIndex).arg(m_elements.size());
}

QString PlainTextExporter::dateLine(const QDateTime& day)
{
    // Diary dates keep their wall-clock date in UTC.
    return QLocale().toString(day.toUTC().date(), QLocale::LongFormat) + QStringLiteral(":") + paragraphBreak;
}

foundation::Error PlainTextExporter::writeError(const QString& reason)
{
    QVariantMap info{{foundation::ErrorKey::LocalizedDescription, QStringLiteral("Error writing data.")}};
    if (!reason.isEmpty())
        info.insert(foundation::ErrorKey::LocalizedFailureReason, reason);
    return foundation::Error(errorDomain, 0, info);
}

std::optional<QList<TextElement*>> PlainTextExporter::fetchEntries(foundation::Error* error) const
{
    store::Context* context = m_diary ? m_diary->managedObjectContext() : nullptr;
    if (!context) {
        *error = ErrorAdditions::errorWithDescription(QStringLiteral("The diary is not loaded."));
        return std::nullopt;
    }
    QStringList conditions;
    QVariantList arguments;
    if (m_fromDate.isValid()) {
        conditions.append(QStringLiteral("day.date>=%@"));
        arguments.append(m_fromDate);
    }
    if (m_toDate.isValid()) {
        conditions.append(QStringLiteral("day.date<=%@"));
        arguments.append(m_toDate);
    }
    store::FetchRequest request;
    request.entity = TextElement::staticEntityClass().entityIn(context);
    request.predicate = store::Predicate::parse(conditions.join(QStringLiteral(" AND ")), arguments);
    request.sortDescriptors = {{QStringLiteral("day.date"), true}};
    request.returnsObjectsAsFaults = false;
    request.relationshipKeyPathsForPrefetching = {QStringLiteral("day")};
    std::optional<QList<store::ManagedObject*>> objects = context->execute(request, error);
    if (!objects)
        return std::nullopt;
    QList<TextElement*> entries;
    entries.reserve(objects->size());
    for (store::ManagedObject* object : *objects) {
        if (auto* entry = dynamic_cast<TextElement*>(object))
            entries.append(entry);
    }
    return entries;
}

void PlainTextExporter::begin()
{
    if (m_writing) {
        log(QStringLiteral("already during export process"));
        return;
    }
    foundation::Error error;
    std::optional<QList<TextElement*>> entries = fetchEntries(&error);
    // Only an error fails: a period without entries gives an empty document.
    if (!entries) {
        cancel();
        if (m_delegate)
            m_delegate->exporterFailed(*this, error);
        return;
    }
    m_elements = std::move(*entries);
    m_elementIndex = 0;
    m_writing = true;
    if (m_mode == Mode::PlainText) {
        m_stream = std::make_unique<foundation::AtomicFile>(m_path);
        if (!m_stream->open()) {
            fail(writeError(m_stream->errorText()));
            return;
        }
    } else {
        m_string = std::make_unique<appkit::RtfDocumentStream>(QTextDocument().defaultFont().family());
    }
    m_titleFont.reset();
    if (m_configuration) {
        QFont font = m_configuration->defaultFont();
        font.setBold(true);
        m_titleFont = font;
    }
    m_timer.start();
}

void PlainTextExporter::write()
{
    if (!m_writing)
        return;
    if (m_elementIndex < m_elements.size()) {
        TextElement* entry = m_elements.at(m_elementIndex);
        if (!writeEntry(entry))
            return;
        ++m_elementIndex;
        const QDateTime date = entry->day() ? entry->day()->date() : QDateTime();
        if (m_delegate)
            m_delegate->exporterProceeded(*this, double(float(m_elementIndex) / float(m_elements.size())), date);
        if (m_writing)
            m_timer.start();
        return;
    }
    if (!finishDocument())
        return;
    m_stream.reset();
    m_string.reset();
    m_timer.stop();
    m_elements.clear();
    m_titleFont.reset();
    m_writing = false;
    if (m_delegate)
        m_delegate->exporterSucceeded(*this);
}

bool PlainTextExporter::writeEntry(TextElement* entry)
{
    const appkit::AttributedText text = entry->text();
    if (text.isEmpty())
        return true;
    const QString dateText = dateLine(entry->day() ? entry->day()->date() : QDateTime());
    if (m_mode == Mode::PlainText) {
        const QByteArray data = (dateText + text.string() + paragraphBreak).toUtf8();
        if (!m_stream->write(data)) {
            fail(writeError(m_stream->errorText()));
            return false;
        }
        return true;
    }
    std::unique_ptr<QTextDocument> piece = text.copyOfDocument();
    QTextCursor cursor(piece.get());
    QTextCharFormat titleFormat;
    if (m_titleFont)
        titleFormat.setFont(*m_titleFont);
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(dateText, titleFormat);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(paragraphBreak, QTextCharFormat());
    m_string->append(*piece);
    return true;
}

bool PlainTextExporter::finishDocument()
{
    if (m_mode == Mode::PlainText) {
        if (!m_stream->commit()) {
            fail(writeError(m_stream->errorText()));
            return false;
        }
        return true;
    }
    QString reason;
    if (!foundation::AtomicFile::replace(m_path, m_string->finish(), &reason)) {
        fail(writeError(reason));
        return false;
    }
    return true;
}

void PlainTextExporter::fail(const foundation::Error& error)
{
    log(QStringLiteral("text export failed: %@"), error);
    cancel();
    if (m_delegate)
        m_delegate->exporterFailed(*this, error);
}

void PlainTextExporter::cancel()
{
    // The unfinished document goes with its stream; what lay at the path stays.
    m_stream.reset();
    m_string.reset();
    m_timer.stop();
    m_elements.clear();
    m_titleFont.reset();
    m_writing = false;
}
