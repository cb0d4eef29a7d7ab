#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>
#include <QUrl>

namespace store {

class Entity;

// Names one object of a store: permanent once it has a row, temporary before. A value that
// may be copied between threads; equal identifiers name the same object.
class ObjectID {
public:
    ObjectID() = default;

    static ObjectID permanent(const Entity* entity, qint64 primaryKey, QString storeIdentifier);
    // A new temporary identifier, unique in the process.
    static ObjectID makeTemporary(const Entity* entity);

    bool isValid() const { return m_entity != nullptr; }
    bool isTemporary() const { return m_temporaryNumber != 0; }
    const Entity* entity() const { return m_entity; }
    // Zero while temporary.
    qint64 primaryKey() const { return m_primaryKey; }
    quint64 temporaryNumber() const { return m_temporaryNumber; }
    const QString& storeIdentifier() const { return m_storeIdentifier; }

    // "x-store://<store>/<Entity>/p<key>", or "x-store:///<Entity>/t<number>" while temporary.
    QUrl uriRepresentation() const;
    QString description() const { return uriRepresentation().toString(); }

    friend bool operator==(const ObjectID& a, const ObjectID& b);
    friend bool operator!=(const ObjectID& a, const ObjectID& b) { return !(a == b); }

    static inline const QString uriScheme = QStringLiteral("x-store");

private:
    const Entity* m_entity = nullptr;
    qint64 m_primaryKey = 0;
    quint64 m_temporaryNumber = 0;
    QString m_storeIdentifier;
};

size_t qHash(const ObjectID& id, size_t seed = 0);

} // namespace store

Q_DECLARE_METATYPE(store::ObjectID)
