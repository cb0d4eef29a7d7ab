#pragma once

#include <QHash>
#include <QString>

#include <memory>

class MacJournalPackage;

// Lists the items of the document's "Content" folder a few at a time and maps each content
// identifier (the item's name without its extension) to the item's name. Of two items that
// share a name apart from the extension, the one listed later wins. Links, hidden items and
// what is neither a file nor a folder are left out; a document without the folder has no items.
class MacJournalContentListing {
public:
    explicit MacJournalContentListing(const MacJournalPackage& package);
    ~MacJournalContentListing();
    MacJournalContentListing(const MacJournalContentListing&) = delete;
    MacJournalContentListing& operator=(const MacJournalContentListing&) = delete;

    // Lists up to `count` more names; false once the listing is complete.
    bool listMore(int count);
    bool isComplete() const { return !m_folder; }

    // Content identifier to item name.
    const QHash<QString, QString>& itemNames() const { return m_itemNames; }
    QHash<QString, QString> takeItemNames() { return std::move(m_itemNames); }

    // The identifier an item name stands for.
    static QString contentIDOfItem(const QString& itemName);

private:
    struct Folder;
    std::unique_ptr<Folder> m_folder;
    QHash<QString, QString> m_itemNames;
};
