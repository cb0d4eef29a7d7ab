#include "MacJournalDayText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// Moving by position, since moving to the end would lay the text out first.
void moveToEnd(QTextCursor& cursor)
{
    cursor.setPosition(cursor.document()->characterCount() - 1);
}

// Edits in one block: a cursor that is not within one lays the text out after every edit to
// know where it stands on its line.
class EditBlock {
public:
    explicit EditBlock(QTextCursor& cursor) : m_cursor(cursor) { m_cursor.beginEditBlock(); }
    ~EditBlock() { m_cursor.endEditBlock(); }
    EditBlock(const EditBlock&) = delete;
    EditBlock& operator=(const EditBlock&) = delete;

private:
    QTextCursor& m_cursor;
};

// A blank line between two parts: two paragraph ends without formats of their own.
void appendSeparator(QTextCursor& cursor)
{
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

// The whole document at the cursor, in a paragraph of its own. A fragment's first paragraph
// joins the one it is put into, so that paragraph takes its format first.
void appendDocument(QTextCursor& cursor, const QTextDocument& document)
{
    cursor.setBlockFormat(document.firstBlock().blockFormat());
    cursor.insertFragment(QTextDocumentFragment(&document));
}

} // namespace

MacJournalDayText::MacJournalDayText(QFont titleFont)
    : m_titleFont(std::move(titleFont))
    , m_document(std::make_unique<QTextDocument>())
{
}

MacJournalDayText::~MacJournalDayText() = default;

bool MacJournalDayText::isEmpty() const
{
    return m_document->isEmpty();
}

void MacJournalDayText::beginPart(QTextCursor& cursor) const
{
    moveToEnd(cursor);
    if (!isEmpty())
        appendSeparator(cursor);
}

void MacJournalDayText::appendTopic(const QString& topic)
{
    QTextCursor cursor(m_document.get());
    const EditBlock block(cursor);
    beginPart(cursor);
    QTextCharFormat title;
    title.setFont(m_titleFont);
    cursor.insertText(topic, title);
}

bool MacJournalDayText::appendContent(const QTextDocument& content)
{
    if (content.isEmpty())
        return false;
    QTextCursor cursor(m_document.get());
    const EditBlock block(cursor);
    beginPart(cursor);
    appendDocument(cursor, content);
    return true;
}

std::optional<appkit::AttributedText> MacJournalDayText::textForEntry(bool entryIsEmpty, const std::function<appkit::AttributedText()>& entryText,
                                                                      const QTextDocument& imported, int conflictMode)
{
    if (entryIsEmpty || conflictMode == int(MacJournalConflictMode::Replace))
        return appkit::AttributedText::fromDocument(imported);
    if (conflictMode != int(MacJournalConflictMode::Append))
        return std::nullopt;
    std::unique_ptr<QTextDocument> joined = entryText().copyOfDocument();
    {
        QTextCursor cursor(joined.get());
        const EditBlock block(cursor);
        moveToEnd(cursor);
        appendSeparator(cursor);
        appendDocument(cursor, imported);
    }
    return appkit::AttributedText::fromDocument(*joined);
}
