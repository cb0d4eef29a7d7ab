#include "MailElementQuickLookItem.h"

#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "MacOS/collectors/mail/MailMessage.h"
#include "MacOS/collectors/mail/MailParser.h"

#include <QCoreApplication>
#include <QStringList>

MailElementQuickLookItem::MailElementQuickLookItem(MailElementItem* item)
    : m_item(item)
{
}

QUrl MailElementQuickLookItem::previewItemURL() const
{
    MailFile* file = m_item ? m_item->file() : nullptr;
    const QString path = file ? file->fullPath() : QString();
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

QString MailElementQuickLookItem::readableText(const QByteArray& storedFile)
{
    const std::optional<QByteArray> message = MailParser::parseEmailDataFromSpotlightData(storedFile);
    if (!message)
        return QString();
    MailMessage parsed(*message);
    if (!parsed.parse())
        return QString();
    const MailParser::Headers headers = parsed.headers().value_or(MailParser::Headers());
    QStringList lines;
    const QList<std::pair<QString, QString>> shown{{QStringLiteral("From"), QStringLiteral("from")},
                                                   {QStringLiteral("To"), QStringLiteral("to")},
                                                   {QStringLiteral("Cc"), QStringLiteral("cc")},
                                                   {QStringLiteral("Subject"), QStringLiteral("subject")},
                                                   {QStringLiteral("Date"), QStringLiteral("date")}};
    for (const auto& [label, name] : shown) {
        const QString value = headers.value(name);
        if (!value.isEmpty())
            lines.append(QCoreApplication::translate("MailElementQuickLookItem", label.toUtf8().constData()) + QStringLiteral(": ") + value);
    }
    const std::optional<QString> body = MailParser::plainTextFromMessage(parsed);
    return lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + body.value_or(QString());
}

appkit::PreviewItem MailElementQuickLookItem::previewItem() const
{
    appkit::PreviewItem preview;
    preview.url = previewItemURL();
    preview.title = m_item ? m_item->subject() : QString();
    MailFile* file = m_item ? m_item->file() : nullptr;
    if (!file)
        return preview;
    const QByteArray data = file->readData();
    preview.text = data.isNull() ? QString() : readableText(data);
    return preview;
}
