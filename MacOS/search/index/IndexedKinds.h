#pragma once

#include <QString>

#include <array>
#include <optional>

class Day;

namespace store {
class EntityClass;
class ManagedObject;
} // namespace store

// The six kinds of diary content that are searched through full-text indexes, with what each
// puts into its documents.
enum class IndexedKindID { Text, Mail, Website, News, Chat, Calendar };

struct IndexedKind {
    IndexedKindID id;
    // The index file in the store directory.
    QString fileName;
    const store::EntityClass& (*entityClass)();
    // From an object of the kind to its day.
    QString dayPath;
    // The document text of an object; nothing when it has none.
    std::optional<QString> (*documentText)(store::ManagedObject& object);
    // A replace that fails makes a new document (otherwise the old number stays).
    bool addsWhenReplaceFails;
    // A mail keeps its document for as long as its file exists.
    bool removesOnlyWhenDeleted;
};

namespace IndexedKinds {

// In the order the worker flushes them: text, mail, website, news, chat, calendar.
const std::array<IndexedKind, 6>& all();
const IndexedKind& kind(IndexedKindID id);
// The kind an object belongs to; null for objects of other classes.
const IndexedKind* kindOf(const store::ManagedObject& object);

Day* dayOf(const IndexedKind& kind, const store::ManagedObject& object);
std::optional<qint64> searchIndexID(const store::ManagedObject& object);
void setSearchIndexID(store::ManagedObject& object, std::optional<qint64> documentID);
bool updateIndexRequired(const store::ManagedObject& object);
void setUpdateIndexRequired(store::ManagedObject& object, bool required);

} // namespace IndexedKinds
