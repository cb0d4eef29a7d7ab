#pragma once

#include <QByteArray>

class QTextDocument;

namespace appkit {

// Writes a text document as rich text (RTF) that word processors open: the text with its fonts,
// sizes, styles, colours, alignment, indents, spacing and tab stops. The output is plain ASCII;
// other characters are written as Unicode escapes. Images and other objects are left out.
class RtfWriter {
public:
    static QByteArray write(const QTextDocument& document);
};

} // namespace appkit
