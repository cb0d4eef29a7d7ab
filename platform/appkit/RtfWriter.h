#pragma once

#include "RtfReader.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QTextDocument;

namespace appkit {

namespace rtf {
struct Paragraph;
}

// Writes a text document as rich text (RTF) that word processors open: the text with its fonts,
// sizes, styles, colours, alignment, indents, spacing and tab stops. The output is plain ASCII;
// other characters are written as Unicode escapes. Images and other objects are left out.
class RtfWriter {
public:
    static QByteArray write(const QTextDocument& document);
    // The same, or nothing with the reason when RtfReader would refuse to read it back: the
    // text has too many paragraphs and runs of one format, or is too large.
    static std::optional<QByteArray> writeReadable(const QTextDocument& document, QString* errorText = nullptr);
    static std::optional<QByteArray> writeReadableWithin(const RtfReader::Limits& limits, const QTextDocument& document,
                                                         QString* errorText = nullptr);
};

// Writes one rich-text document from pieces that come one after the other, as if they were one
// text: each piece goes out as it comes, so that a long document costs no more per piece than
// the piece itself. The output is RtfWriter's.
class RtfDocumentStream {
public:
    // The family of the font that stands first in the table.
    explicit RtfDocumentStream(const QString& defaultFamily);
    ~RtfDocumentStream();
    RtfDocumentStream(const RtfDocumentStream&) = delete;
    RtfDocumentStream& operator=(const RtfDocumentStream&) = delete;

    // The document's text continues the text so far, in its last paragraph.
    void append(const QTextDocument& document);
    void appendParagraphs(QList<rtf::Paragraph> paragraphs);
    // The whole document; the stream starts empty again.
    QByteArray finish();

private:
    struct Body;
    QString m_defaultFamily;
    std::unique_ptr<Body> m_body;
};

} // namespace appkit
