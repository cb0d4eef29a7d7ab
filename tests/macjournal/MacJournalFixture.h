#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Documents in the form MacJournal writes them, made by the tests: a folder "<name>.mjdoc"
// with the gzip-packed XML index "index.mjml.gz" and a folder "Content" of entry texts.
namespace macjournaltest {

struct Entry {
    std::optional<QString> date;
    std::optional<QString> created;
    std::optional<QString> contentID;
    std::optional<QString> topic;
};

// An entry of that date, content and title.
// Not inline: inlined into a caller's table of entries, some compilers take moving an unset
// optional for reading it.
Entry entry(std::optional<QString> date, std::optional<QString> contentID = std::nullopt, std::optional<QString> topic = std::nullopt);

struct Journal {
    QString name;
    QList<Entry> entries;
    QList<Journal> subJournals;
    bool encrypted = false;
    std::optional<QString> created = QStringLiteral("2010-01-02T08:00:00.000");
    std::optional<QString> modified = QStringLiteral("2012-05-06T09:30:00.000");
};

inline Journal journal(QString name, QList<Entry> entries = {}, QList<Journal> subJournals = {})
{
    Journal made;
    made.name = std::move(name);
    made.entries = std::move(entries);
    made.subJournals = std::move(subJournals);
    return made;
}

// XML-escaped text.
QString escaped(const QString& text);
// The index of a bookcase with the journals.
QByteArray indexXml(const QList<Journal>& journals);
// The data packed by gzip.
QByteArray gzip(const QByteArray& data, int level = 6);

// A document with the packed index and the content items (item name to bytes), in the folder;
// answers the document's path.
QString writeDocument(const QString& folder, const QString& name, const QByteArray& packedIndex, const QMap<QString, QByteArray>& items = {});
QString writeDocument(const QString& folder, const QString& name, const QList<Journal>& journals, const QMap<QString, QByteArray>& items = {});

// Rich text of one paragraph; `format` is RTF put before the text ("\\b " for bold).
QByteArray rtf(const QString& text, const QByteArray& format = {});

} // namespace macjournaltest
