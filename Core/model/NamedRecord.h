#pragma once

#include "DiaryObject.h"

#include "platform/foundation/Error.h"

#include <optional>

class Diary;

// The base of the diary-wide names that days share (topics, places, persons): one record per
// name and diary, pointed to by the items of the days that carry it. A record that no item
// points to any more is swept away by the store's housekeeping.
class NamedRecord : public DiaryObject {
public:
    static inline const QString itemsKey = QStringLiteral("items");

    STORE_ATTRIBUTE(QString, name, setName)
    STORE_TO_ONE(Diary, diary, setDiary)

    QList<store::ManagedObject*> itemObjects() const { return toMany(itemsKey); }
    // True while an item of any day points to the record.
    bool isReferenced() const { return !itemObjects().isEmpty(); }

    // The diary's record of the kind with exactly that name; null when there is none. Raises
    // "fetch error: %@" when the store cannot answer.
    static NamedRecord* recordNamed(const store::EntityClass& kind, Diary* diary, const QString& name);
    // The same, made with the name when missing.
    static NamedRecord* recordNamedMakingIt(const store::EntityClass& kind, Diary* diary, const QString& name);

    // Deletes every record of exactly that kind that no item points to; the number deleted, or
    // nothing (with the error) when the records cannot be fetched.
    static std::optional<qsizetype> deleteUnreferencedRecords(store::Context& context, const store::EntityClass& kind,
                                                              foundation::Error* error = nullptr);
};
