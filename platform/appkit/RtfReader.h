#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace appkit {

// Reads rich text (RTF) into a text document: the text with its fonts, sizes, styles, colours,
// alignment, indents, spacing and tab stops. It reads what RtfWriter writes and what word
// processors commonly write; pictures, objects and other content without text are left out.
class RtfReader {
public:
    // Larger data are refused rather than read.
    static constexpr qsizetype MaximumInputSize = 64 * 1024 * 1024;
    // Groups nested deeper than this are refused.
    static constexpr int MaximumNestingDepth = 256;
    // Text cut into more paragraphs and runs of one format than this is refused: no one writes
    // such a text, and a text document would need gigabytes to hold it.
    static constexpr qsizetype MaximumParagraphsAndRuns = 1000000;

    // What a read accepts; RtfWriter refuses to write what these would refuse.
    struct Limits {
        qsizetype inputSize = MaximumInputSize;
        int nestingDepth = MaximumNestingDepth;
        qsizetype paragraphsAndRuns = MaximumParagraphsAndRuns;
        // "64 MB", or the bytes when they are no whole number of megabytes.
        QString inputSizeText() const;
    };

    // Replaces the document's contents with the rich text of the data. When the data are no rich
    // text or broken, the document is left empty and the answer is false; the error text says
    // why (logged when none is asked for).
    static bool read(const QByteArray& data, QTextDocument& document, QString* errorText = nullptr);
    static bool readWithin(const Limits& limits, const QByteArray& data, QTextDocument& document, QString* errorText = nullptr);
};

} // namespace appkit
