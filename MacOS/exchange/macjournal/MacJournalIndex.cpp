#include "MacJournalIndex.h"

#include "MacJournalDates.h"

QString MacJournalEntry::description() const
{
    QString text = QStringLiteral("<entry at line %1").arg(line);
    if (topic)
        text += QStringLiteral(" topic=\"%1\"").arg(*topic);
    if (contentID)
        text += QStringLiteral(" content=\"%1\"").arg(*contentID);
    if (date)
        text += QStringLiteral(" date=\"%1\"").arg(*date);
    if (created)
        text += QStringLiteral(" created=\"%1\"").arg(*created);
    return text + QLatin1Char('>');
}

QString MacJournal::journalName() const
{
    return name.value_or(QString());
}

QString MacJournal::journalCreatedDate() const
{
    return created ? MacJournalDates::mediumDateText(*created) : QString();
}

QString MacJournal::journalModifiedDate() const
{
    return modified ? MacJournalDates::mediumDateText(*modified) : QString();
}

QString MacJournal::journalEntryCount(const QString& encryptedJournalText) const
{
    return encrypted ? encryptedJournalText : QString::number(entries.size());
}

QList<const MacJournal*> MacJournal::allSubJournals() const
{
    QList<const MacJournal*> journals;
    appendAllSubJournals(journals);
    return journals;
}

void MacJournal::appendAllSubJournals(QList<const MacJournal*>& journals) const
{
    for (const MacJournal& journal : subJournals) {
        journals.append(&journal);
        journal.appendAllSubJournals(journals);
    }
}
