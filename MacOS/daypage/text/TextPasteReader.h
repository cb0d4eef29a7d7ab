#pragma once

#include "platform/appkit/AttributedText.h"

#include <QStringList>

#include <optional>
#include <variant>

class QMimeData;

// What the text entry takes from the clipboard or a drop: rich text (RTF) with its formats but
// without pictures, else plain text. Other kinds of data, HTML among them, are not pasted.
class TextPasteReader {
public:
    // Rich text keeps its formats; plain text takes those at the insertion point.
    using Pasted = std::variant<appkit::AttributedText, QString>;

    // The kinds the entry accepts, in the order it prefers them.
    static QStringList readablePasteboardTypes();
    static bool offersReadableType(const QMimeData& data);
    // Whether the data offer a kind that is read: rich text or plain text.
    static bool offersPastedType(const QMimeData& data);

    // The text to insert; only the characters of rich text when asString is set. Nothing when the
    // data offer no kind that is read, or rich text that cannot be read (with the reason).
    static std::optional<Pasted> read(const QMimeData& data, bool asString, QString* why = nullptr);
};
