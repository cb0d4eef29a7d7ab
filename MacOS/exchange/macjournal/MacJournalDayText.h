#pragma once

#include "platform/appkit/AttributedText.h"

#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTextCursor;
class QTextDocument;

// What an import does to a day whose text entry is not empty. Stored as the tag of the
// selector sheet's choice: 0, 1, 2.
enum class MacJournalConflictMode { Replace = 0, Keep = 1, Append = 2 };

// The text that a day's MacJournal entries make, one after the other: each entry's title in
// the title font and its text with its own formats, every part after the first behind a blank
// line. The separators carry no formats.
class MacJournalDayText {
public:
    explicit MacJournalDayText(QFont titleFont);
    ~MacJournalDayText();
    MacJournalDayText(const MacJournalDayText&) = delete;
    MacJournalDayText& operator=(const MacJournalDayText&) = delete;

    void appendTopic(const QString& topic);
    // Nothing for an empty text; false then.
    bool appendContent(const QTextDocument& content);

    bool isEmpty() const;
    const QTextDocument& document() const { return *m_document; }

    // The text a day's entry gets from an import: the imported text for an empty entry whatever
    // the mode; otherwise the imported text (replace), the entry's text, a blank line and the
    // imported text (append), or nothing, leaving the entry as it is (keep, or a mode that is
    // none of these).
    static std::optional<appkit::AttributedText> textForEntry(bool entryIsEmpty, const std::function<appkit::AttributedText()>& entryText,
                                                              const QTextDocument& imported, int conflictMode);

private:
    void beginPart(QTextCursor& cursor) const;

    QFont m_titleFont;
    std::unique_ptr<QTextDocument> m_document;
};
