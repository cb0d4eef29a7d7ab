#include "MacJournalImportRun.h"

#include "MacJournalContentReader.h"
#include "MacJournalDates.h"
#include "MacJournalDayText.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/TextElement.h"
#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

#include <QElapsedTimer>
#include <QTextDocument>

#include <algorithm>
#include <exception>
#include <utility>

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
    m_turns.setTurnLength(defaultTurnLength);
    for (const MacJournal* journal : std::as_const(m_choice.journals))
        m_entryCount += journal->entries.size();
    // Whoever saves the diary saves whole days of the import.
    if (m_context)
        connect(m_context.data(), &store::Context::didSave, this, &MacJournalImportRun::diarySaved);
}

MacJournalImportRun::~MacJournalImportRun()
{
    stop();
}

void MacJournalImportRun::start()
{
    m_sinceSave.start();
    m_turns.start([this](const QDeadlineTimer& deadline) { return runTurn(deadline); });
}

void MacJournalImportRun::stop()
{
    m_turns.stop();
    if (m_unsaved && m_context && !save())
        dropUnsaved();
}

void MacJournalImportRun::dropUnsaved()
{
    m_context->rollback();
    m_unsaved = false;
    m_unsavedDays = 0;
    m_unsavedEntryCount = 0;
}

bool MacJournalImportRun::runTurn(const QDeadlineTimer& deadline)
{
    if (!m_context) {
        error(QStringLiteral("the diary went away while importing"));
        finish(false);
        return false;
    }
    try {
        if (m_placing && placeEntries(deadline))
            return true;
        return importDays(deadline);
    } catch (const std::exception& exception) {
        dropUnsaved();
        error(QStringLiteral("error importing: %@"), QString::fromUtf8(exception.what()));
        finish(false);
        return false;
    }
}

bool MacJournalImportRun::placeEntries(const QDeadlineTimer& deadline)
{
    Q_EMIT progressed(m_entryCount > 0 ? double(m_placedEntries) / double(m_entryCount) * 0.5 : 0.5);
    while (m_journalIndex < m_choice.journals.size()) {
        const MacJournal& journal = *m_choice.journals.at(m_journalIndex);
        if (m_entryIndex < journal.entries.size()) {
            placeEntry(journal.entries.at(m_entryIndex++));
            ++m_placedEntries;
            if (deadline.hasExpired())
                return true;
        } else {
            ++m_journalIndex;
            m_entryIndex = 0;
        }
    }
    m_placing = false;
    m_nextDay = m_days.cbegin();
    return false;
}

bool MacJournalImportRun::importDays(const QDeadlineTimer& deadline)
{
    Q_EMIT progressed(m_days.isEmpty() ? 1.0 : double(m_importedDays) / double(m_days.size()) * 0.5 + 0.5);
    // A turn that ends with a save leaves room for it.
    const auto length = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.remainingTimeAsDuration());
    const bool saveDue = std::chrono::nanoseconds(m_sinceSave.nsecsElapsed()) + length >= m_saveInterval;
    const QDeadlineTimer writing(saveDue ? std::max(length - m_saveCost, length / 2) : length);
    while (m_nextDay != m_days.cend()) {
        if (!m_readAheadEnd.isValid() || m_nextDay.key() > m_readAheadEnd)
            readAhead();
        m_unsaved = true;
        ++m_unsavedDays;
        m_unsavedEntryCount += importDay(m_nextDay.key(), m_nextDay.value());
        ++m_nextDay;
        ++m_importedDays;
        if (writing.hasExpired() || m_unsavedDays >= m_daysPerSave)
            break;
    }
    const bool done = m_nextDay == m_days.cend();
    const bool saveNow = done || m_unsavedDays >= m_daysPerSave || std::chrono::nanoseconds(m_sinceSave.nsecsElapsed()) >= m_saveInterval;
    if (saveNow && !save()) {
        dropUnsaved();
        finish(false);
        return false;
    }
    if (!done)
        return true;
    Q_EMIT progressed(1.0);
    finish(true);
    return false;
}

void MacJournalImportRun::readAhead()
{
    Days::const_iterator last = m_nextDay;
    for (int ahead = 1; ahead < daysReadAhead && std::next(last) != m_days.cend(); ++ahead)
        ++last;
    m_readAheadEnd = last.key();
    m_storedDays.clear();
    m_storedTexts.clear();
    store::Context& context = *m_context;
    QList<store::ManagedObject*> days;
    for (Day* day : ContextAdditions::fetchObjectsOf<Day>(
             context, store::Predicate::withFormat(QStringLiteral("diary=%@ AND date>=%@ AND date<=%@"), m_diary, m_nextDay.key(), m_readAheadEnd))) {
        m_storedDays.insert(day->date(), day);
        days.append(day);
    }
    if (days.isEmpty())
        return;
    // By the days just read, which the store finds by key.
    for (TextElement* text : ContextAdditions::fetchObjectsOf<TextElement>(context, store::Predicate::withFormat(QStringLiteral("day IN %@"), days))) {
        if (const Day* day = text->day())
            m_storedTexts.insert(day, text);
    }
}

bool MacJournalImportRun::save()
{
    // Taken first: the save itself tells the run that the days are saved.
    const qsizetype days = m_unsavedDays;
    QElapsedTimer saving;
    saving.start();
    foundation::Error saveError;
    if (m_context->hasChanges() && !ContextAdditions::save(*m_context, &saveError)) {
        error(QStringLiteral("unable to save: %@"), saveError.localizedDescription());
        return false;
    }
    const std::chrono::nanoseconds cost(saving.nsecsElapsed());
    m_saveCost = (m_saveCost * 2 + cost) / 3;
    if (days >= m_daysPerSave && cost.count() > 0) {
        // The next save takes as many days as fit in two turns, by what this one took; never
        // fewer than a batch read ahead, so that what every save costs whatever it writes
        // stays a small part of the whole.
        const auto budget = 2 * std::chrono::duration_cast<std::chrono::nanoseconds>(m_turns.turnLength());
        const qsizetype fitting = qsizetype(double(days) * double(budget.count()) / double(cost.count()));
        m_daysPerSave = std::clamp<qsizetype>(fitting, std::max<qsizetype>(daysReadAhead, m_daysPerSave / 2),
                                              std::min(maximumDaysPerSave, m_daysPerSave * 2));
    }
    // Saving nothing saves what is written all the same.
    diarySaved();
    return true;
}

void MacJournalImportRun::diarySaved()
{
    m_importedEntryCount += std::exchange(m_unsavedEntryCount, 0);
    m_unsaved = false;
    m_unsavedDays = 0;
    m_sinceSave.restart();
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
    Day* day = m_storedDays.value(date);
    if (!day)
        day = m_diary->dayWithDate(date);
    TextElement* element = m_storedTexts.value(day);
    if (!element && day)
        element = day->textElement();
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
