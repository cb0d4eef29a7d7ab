#include "AttributedText.h"

#include "RtfReader.h"
#include "RtfWriter.h"

#include <QTextDocument>

namespace appkit {

AttributedText::AttributedText()
    : AttributedText(QString())
{
}

AttributedText::AttributedText(const QString& plainText)
    : m_document(std::make_shared<QTextDocument>(plainText))
{
}

AttributedText::AttributedText(std::shared_ptr<const QTextDocument> document)
    : m_document(std::move(document))
{
}

AttributedText AttributedText::fromDocument(const QTextDocument& document)
{
    return AttributedText(std::shared_ptr<const QTextDocument>(document.clone(nullptr)));
}

std::optional<AttributedText> AttributedText::fromRtf(const QByteArray& data, QString* errorText)
{
    auto document = std::make_shared<QTextDocument>();
    if (!RtfReader::read(data, *document, errorText))
        return std::nullopt;
    return AttributedText(std::move(document));
}

std::unique_ptr<QTextDocument> AttributedText::copyOfDocument() const
{
    return std::unique_ptr<QTextDocument>(m_document->clone(nullptr));
}

QString AttributedText::string() const
{
    return m_document->toPlainText();
}

bool AttributedText::isEmpty() const
{
    return m_document->isEmpty();
}

QByteArray AttributedText::rtf() const
{
    return RtfWriter::write(*m_document);
}

bool operator==(const AttributedText& a, const AttributedText& b)
{
    return a.m_document == b.m_document || (a.string() == b.string() && a.rtf() == b.rtf());
}

} // namespace appkit
