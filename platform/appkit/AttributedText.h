#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

class QTextDocument;

namespace appkit {

// Rich text as a value: characters with their fonts, styles and paragraph formats. Copies
// share one document until one of them is given another text.
class AttributedText {
public:
    // No characters.
    AttributedText();
    explicit AttributedText(const QString& plainText);
    // A copy of the document's text and formats.
    static AttributedText fromDocument(const QTextDocument& document);
    // Reads rich text (RTF); nothing, with the reason, when the data are no rich text.
    static std::optional<AttributedText> fromRtf(const QByteArray& data, QString* errorText = nullptr);

    const QTextDocument& document() const { return *m_document; }
    // A document of its own for an editor to change.
    std::unique_ptr<QTextDocument> copyOfDocument() const;
    // The characters, paragraphs separated by "\n".
    QString string() const;
    qsizetype length() const { return string().size(); }
    bool isEmpty() const;
    QByteArray rtf() const;

    // Same characters and same formats (as rich text writes them).
    friend bool operator==(const AttributedText& a, const AttributedText& b);
    friend bool operator!=(const AttributedText& a, const AttributedText& b) { return !(a == b); }

private:
    explicit AttributedText(std::shared_ptr<const QTextDocument> document);
    std::shared_ptr<const QTextDocument> m_document;
};

} // namespace appkit

Q_DECLARE_METATYPE(appkit::AttributedText)
