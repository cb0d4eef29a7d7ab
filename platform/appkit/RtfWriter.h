#pragma once

#include "RtfReader.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QTextDocument;

namespace appkit {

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

} // namespace appkit
