#pragma once

#include <QString>

#include <memory>

class MacJournalPackage;
class QTextDocument;

// Reads the text of one item of a document's "Content" folder by its kind: rich text ("rtf"),
// rich text with attachments (an "rtfd" folder, whose text is its "TXT.rtf"), plain UTF-8 text
// ("txt", "text") and HTML ("html", "htm", never loading what it links to). Attachments such as
// pictures are left out of the text; its fonts, colours and paragraph styles stay.
namespace MacJournalContentReader {

// A text beyond this is no entry anyone wrote; it is refused rather than read at length.
inline constexpr qint64 maximumItemSize = 16 * 1024 * 1024;

// The text of the named item; none, with the reason, when it cannot be read.
std::unique_ptr<QTextDocument> read(const MacJournalPackage& package, const QString& itemName, QString* errorText = nullptr);

} // namespace MacJournalContentReader
