#include "MacJournalImportRun.h"

#include "MacJournalContentReader.h"
#include "MacJournalDates.h"
#include "MacJournalDayText.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/TextElement.h"
#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

#include <QTextDocument>

#include <exception>

MacJournalImportRun::MacJournalImportRun(Diary* diary, Choice choice, MacJournalPackage package, QHash<QString, QString> contentItems,
                                         QFont titleFont, QObject* parent)
    : QObject(parent)
    , m_diary(diary)
    , m_context(diary ? diary->managedObjectContext() : nullptr)
    , m_choice(std::move(choice))
    , m_package(std::move(package))
    , m_contentItems(std::move(contentItems))
    , m_titleFont(std::move(titleFont))
{
    for (const MacJournal* journal : std::as_const(m_choice.journals))
        m_entryCount += journal->entries.size();
}

MacJournalImportRun::~MacJournalImportRun() = default;

void MacJournalImportRun::start()
{
    m_turns.start([this](const QDeadlineTimer& deadline) { return runTurn(deadline); });
}

void MacJournalImportRun::stop()
{
    m_turns.stop();
}

bool MacJournalImportRun::runTurn(const QDeadlineTimer& deadline)
{
    if (!m_context) {
        error(QStringLiteral("the diary went away while importing"));
        finish(false);
        return false;
    }
    store::Context& context = *m_context;
    try {
        if (m_placing) {
            Q_EMIT progressed(m_entryCount > 0 ? double(m_placedEntries) / double(m_entryCount) * 0.5 : 0.5);
            while (m_journalIndex < m_choice.journals.size()) {
                const MacJournal& journal = *m_choice.journals.at(m_journalIndex);
                if (m_entryIndex < journal.entries.size()) {
                    placeEntry(journal.entries.at(m_entryIndex++));
                    ++m_placedEntries;
                    if (deadline.hasExpired())
                        break;
                } else {
                    ++m_journalIndex;
                    m_entryIndex = 0;
                }
            }
            if (m_journalIndex < m_choice.journals.size())
                return true;
            m_placing = false;
            m_nextDay = m_days.cbegin();
        }
        Q_EMIT progressed(m_days.isEmpty() ? 1.0 : double(m_importedDays) / double(m_days.size()) * 0.5 + 0.5);
        int imported = 0;
        while (m_nextDay != m_days.cend()) {
            imported += importDay(m_nextDay.key(), m_nextDay.value());
            ++m_nextDay;
            ++m_importedDays;
            if (deadline.hasExpired())
                break;
        }
        // Nothing the import wrote may wait for a later save: another one (the autosave, a
        // collector's) would keep it even when the import then fails.
        foundation::Error saveError;
        if (context.hasChanges() && !ContextAdditions::save(context, &saveError)) {
            context.rollback();
            error(QStringLiteral("unable to save: %@"), saveError.localizedDescription());
            finish(false);
            return false;
        }
        m_importedEntryCount += imported;
        if (m_nextDay != m_days.cend())
            return true;
        Q_EMIT progressed(1.0);
        finish(true);
        return false;
    } catch (const std::exception& exception) {
        context.rollback();
        error(QStringLiteral("error importing: %@"), QString::fromUtf8(exception.what()));
        finish(false);
        return false;
    }
}

void MacJournalImportRun::placeEntry(const MacJournalEntry& entry)
{
    std::optional<QDateTime> day = entry.date ? MacJournalDates::diaryDayFromText(*entry.date) : std::nullopt;
    if (!day && entry.created)
        day = MacJournalDates::diaryDayFromText(*entry.created);
    if (!day) {
        error(QStringLiteral("missing or invalid date for entry: %@"), entry.description());
        return;
    }
    DayEntry placed;
    // An empty identifier or title names nothing and adds nothing.
    if (entry.contentID && !entry.contentID->isEmpty())
        placed.contentID = entry.contentID;
    else
        info(QStringLiteral("missing or invalid content id"));
    if (entry.topic && !entry.topic->isEmpty())
        placed.topic = entry.topic;
    m_days[*day].append(placed);
}

std::unique_ptr<QTextDocument> MacJournalImportRun::contentOf(const QString& contentID) const
{
    const auto item = m_contentItems.constFind(contentID);
    if (item == m_contentItems.cend()) {
        info(foundation::format(QStringLiteral("missing file for content id %@"), contentID));
        return nullptr;
    }
    QString why;
    std::unique_ptr<QTextDocument> content = MacJournalContentReader::read(m_package, *item, &why);
    if (!content)
        info(foundation::format(QStringLiteral("unable to read content of file %@: %@"), m_package.pathOf({MacJournalPackage::contentFolderName, *item}), why));
    return content;
}

int MacJournalImportRun::importDay(const QDateTime& date, const QList<DayEntry>& entries)
{
    Day* day = m_diary->dayWithDate(date);
    TextElement* element = day ? day->textElement() : nullptr;
    if (!element)
        throw foundation::Exception(QStringLiteral("unable to get the text entry of day %1").arg(date.toString(Qt::ISODate)));
    MacJournalDayText text(m_titleFont);
    int entryCount = 0;
    for (const DayEntry& entry : entries) {
        bool appended = false;
        if (entry.topic) {
            text.appendTopic(*entry.topic);
            appended = true;
        }
        if (entry.contentID) {
            if (const std::unique_ptr<QTextDocument> content = contentOf(*entry.contentID))
                appended = text.appendContent(*content) || appended;
        }
        if (appended)
            ++entryCount;
    }
    if (text.isEmpty())
        return 0;
    const std::optional<appkit::AttributedText> newText =
        MacJournalDayText::textForEntry(element->isEmpty(), [element] { return element->text(); }, text.document(), m_choice.conflictMode);
    if (!newText)
        return 0;
    foundation::Error setError;
    if (!element->setText(*newText, &setError)) {
        // The entry keeps what it holds, readable or not.
        error(QStringLiteral("the text entry of %@ was left as it was: %@"), date.date().toString(Qt::ISODate), setError.localizedDescription());
        return 0;
    }
    return entryCount;
}

void MacJournalImportRun::finish(bool succeeded)
{
    if (m_finished)
        return;
    m_finished = true;
    m_succeeded = succeeded;
    m_turns.stop();
    Q_EMIT finished();
}
