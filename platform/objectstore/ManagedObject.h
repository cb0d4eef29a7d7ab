#pragma once

#include "EntityClass.h"
#include "Model.h"
#include "ObjectID.h"
#include "ObjectSet.h"
#include "Observation.h"
#include "Predicate.h"

#include "platform/foundation/Error.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QVariant>

#include <atomic>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace store {

class Context;

// An object of the store: the values of its entity's properties, its change state and its
// relationships. Objects belong to their context, which makes and frees them; pointers to them
// stay valid until the context is reset or destroyed, also after they were deleted.
class ManagedObject : public KeyValueSource {
public:
    ManagedObject();
    ~ManagedObject() override;
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    // The class of plain managed objects.
    static const EntityClass& staticEntityClass();
    virtual const EntityClass& entityClass() const { return staticEntityClass(); }

    Context* managedObjectContext() const { return m_context; }
    const Entity& entity() const { return *m_entity; }
    const ObjectID& objectID() const { return m_id; }

    bool isInserted() const { return m_inserted; }
    bool isUpdated() const { return m_updated; }
    // Safe to ask from another thread.
    bool isDeleted() const { return m_deleted.load(std::memory_order_acquire); }
    // Known by its identifier only; its values are read on first access.
    bool isFault() const { return m_fault; }
    bool hasChanges() const { return m_inserted || m_updated || isDeleted(); }
    // False once the context dropped the object (an insert that was rolled back).
    bool isValid() const { return !m_invalid; }

    // Key-value access. Attributes as their values (nil: an invalid variant), to-ones as the
    // object (a ManagedObject* variant), to-manys as a list of objects, other keys through
    // derivedValue().
    QVariant value(const QString& key) const;
    // Sets an attribute or relationship, announcing the change.
    void setValue(const QString& key, const QVariant& value);
    QVariant valueForKeyPath(const QString& keyPath) const override;
    QVariant selfValue() const override;
    // Stores an attribute without announcing it.
    QVariant primitiveValue(const QString& key) const;
    void setPrimitiveValue(const QString& key, const QVariant& value);

    ManagedObject* toOne(const QString& key) const;
    void setToOne(const QString& key, ManagedObject* object);
    QList<ManagedObject*> toMany(const QString& key) const;
    // Whether the to-many has no member; asked of the store, without loading the members, while
    // they are not loaded.
    bool isToManyEmpty(const QString& key) const;
    void addToMany(const QString& key, ManagedObject* object);
    void removeToMany(const QString& key, ManagedObject* object);
    void addToMany(const QString& key, const QList<ManagedObject*>& objects);
    void removeToMany(const QString& key, const QList<ManagedObject*>& objects);
    // Replaces the whole set as one change.
    void setToMany(const QString& key, const QList<ManagedObject*>& objects);

    // The attributes changed since the last save, with their new values.
    QVariantMap changedValues() const;
    // The values as last saved (or fetched).
    QVariantMap committedValues() const;

    // Announcements of changes, for observers; generated setters send them.
    void willChangeValueForKey(const QString& key);
    void didChangeValueForKey(const QString& key);
    Observation observe(const QString& key, ChangeHandler handler, int options = 0) const;

    virtual QString description() const;

    // Checks before a save, which callers may also run ahead of one (a sheet that will not end
    // with an object that cannot be saved). The base checks required properties (and deny rules
    // on delete); overrides call it and add their own.
    virtual bool validateForInsert(foundation::Error* error);
    virtual bool validateForUpdate(foundation::Error* error);
    virtual bool validateForDelete(foundation::Error* error);

protected:
    // Hooks: after insertion (defaults are set), after the first load of the values, after a
    // rollback restored the values, after a to-many set changed (also through the inverse).
    virtual void awakeFromInsert() {}
    virtual void awakeFromFetch() {}
    virtual void didRevert() {}
    virtual void toManyChanged(const Relationship&) {}
    // Keys that are no properties of the entity (derived and transient values); nil for none.
    virtual QVariant derivedValue(const QString& key) const;

    template <class T>
    T attributeValue(const QString& key) const
    {
        return fromVariant<T>(value(key));
    }
    template <class T>
    void setAttributeValue(const QString& key, const T& value)
    {
        setValue(key, toVariant(value));
    }
    template <class T>
    T* relatedObject(const QString& key) const
    {
        return dynamic_cast<T*>(toOne(key));
    }
    template <class T>
    QList<T*> relatedObjects(const QString& key) const
    {
        QList<T*> result;
        for (ManagedObject* object : toMany(key)) {
            if (T* typed = dynamic_cast<T*>(object))
                result.append(typed);
        }
        return result;
    }
    template <class T>
    static QList<ManagedObject*> untyped(const QList<T*>& objects)
    {
        return QList<ManagedObject*>(objects.cbegin(), objects.cend());
    }

    template <class T>
    static T fromVariant(const QVariant& value)
    {
        if constexpr (requires { typename T::value_type; T().has_value(); }) {
            if (predicates::isNil(value))
                return std::nullopt;
            return fromVariant<typename T::value_type>(value);
        } else if constexpr (std::is_same_v<T, QString>) {
            return predicates::isNil(value) ? QString() : value.toString();
        } else if constexpr (std::is_same_v<T, QByteArray>) {
            return predicates::isNil(value) ? QByteArray() : value.toByteArray();
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            return predicates::isNil(value) ? QDateTime() : value.toDateTime();
        } else {
            return value.value<T>();
        }
    }
    template <class T>
    static QVariant toVariant(const T& value)
    {
        if constexpr (requires { typename T::value_type; value.has_value(); }) {
            return value ? toVariant(*value) : QVariant();
        } else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, QByteArray>) {
            return value.isNull() ? QVariant() : QVariant(value);
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            return value.isValid() ? QVariant(value.toUTC()) : QVariant();
        } else {
            return QVariant::fromValue(value);
        }
    }

private:
    friend class Context;
    friend class ContextFetching;
    friend class ContextSaving;

    struct ToOneSlot {
        ManagedObject* object = nullptr;
        qint64 key = 0; // the target's row while it is not resolved to an object
        bool isEmpty() const { return !object && key == 0; }
    };
    struct ToManySlot {
        bool loaded = false;
        ObjectSet members;
    };
    struct Snapshot {
        std::vector<QVariant> attributes;
        std::vector<ToOneSlot> toOnes;
    };

    void attach(Context* context, const Entity* entity, const ObjectID& id);
    void ensureLoaded() const;
    void loadValues(std::vector<QVariant> attributes, std::vector<ToOneSlot> toOnes);
    void takeSnapshot();
    void markAttributeChanged(int slot);
    void markToOneChanged(int slot);
    void noteToManyChange(const Relationship& relationship);
    void clearChangeState();
    void revertToSnapshot();

    const Attribute& attributeNamed(const QString& key) const;
    QVariant attributeSlot(const Attribute& attribute) const;
    void storeAttribute(const Attribute& attribute, const QVariant& value);
    void announce(const QString& key, ChangeKind kind, const QList<ManagedObject*>& objects, bool prior);

    // Relationship maintenance: the primitive forms store one side only.
    ManagedObject* resolveToOne(const Relationship& relationship) const;
    ManagedObject* registeredToOne(const Relationship& relationship) const;
    void primitiveSetToOne(const Relationship& relationship, ManagedObject* object);
    void primitiveAddMember(const Relationship& relationship, ManagedObject* object);
    void primitiveRemoveMember(const Relationship& relationship, ManagedObject* object);
    const QList<ManagedObject*>& members(const Relationship& relationship) const;
    ToManySlot& toManySlot(const Relationship& relationship) const;
    void setToOneMaintainingInverse(const Relationship& relationship, ManagedObject* object);
    void addMemberMaintainingInverse(const Relationship& relationship, ManagedObject* object);
    void removeMemberMaintainingInverse(const Relationship& relationship, ManagedObject* object);
    const Relationship& relationshipNamed(const QString& key) const;
    qint64 foreignKey(int toOneSlot) const;
    bool validateProperties(QList<foundation::Error>& errors) const;

    Context* m_context = nullptr;
    const Entity* m_entity = nullptr;
    ObjectID m_id;
    bool m_fault = false;
    bool m_inserted = false;
    bool m_updated = false;
    std::atomic<bool> m_deleted{false};
    bool m_invalid = false;
    bool m_propagated = false; // deletion rules already applied
    std::vector<QVariant> m_attributes;
    std::vector<ToOneSlot> m_toOnes;
    mutable std::vector<std::unique_ptr<ToManySlot>> m_toManys;
    std::unique_ptr<Snapshot> m_snapshot;
    std::vector<bool> m_dirtyAttributes;
    std::vector<bool> m_dirtyToOnes;
};

} // namespace store

Q_DECLARE_METATYPE(store::ManagedObject*)

// Typed accessors for entity classes: one line per property. The relationship accessors are
// templates only so that a header may name the related classes without including them.
// The getters alone serve classes whose setters do more than store.
#define STORE_ATTRIBUTE_GETTER(Type, getter)                                                   \
    Type getter() const { return attributeValue<Type>(QStringLiteral(#getter)); }

#define STORE_ATTRIBUTE(Type, getter, setter)                                                  \
    STORE_ATTRIBUTE_GETTER(Type, getter)                                                       \
    void setter(const Type& value) { setAttributeValue<Type>(QStringLiteral(#getter), value); }

#define STORE_TO_ONE_GETTER(Type, getter)                                                      \
    template <class Target = Type>                                                             \
    Target* getter() const                                                                     \
    {                                                                                          \
        return relatedObject<Target>(QStringLiteral(#getter));                                 \
    }

#define STORE_TO_ONE(Type, getter, setter)                                                     \
    STORE_TO_ONE_GETTER(Type, getter)                                                          \
    template <class Target = Type>                                                             \
    void setter(std::type_identity_t<Target>* object)                                          \
    {                                                                                          \
        setToOne(QStringLiteral(#getter), object);                                             \
    }

#define STORE_TO_MANY(Type, getter, Suffix)                                                    \
    template <class Target = Type>                                                             \
    QList<Target*> getter() const                                                              \
    {                                                                                          \
        return relatedObjects<Target>(QStringLiteral(#getter));                                \
    }                                                                                          \
    template <class Target = Type>                                                             \
    void add##Suffix##Object(std::type_identity_t<Target>* object)                             \
    {                                                                                          \
        addToMany(QStringLiteral(#getter), object);                                            \
    }                                                                                          \
    template <class Target = Type>                                                             \
    void remove##Suffix##Object(std::type_identity_t<Target>* object)                          \
    {                                                                                          \
        removeToMany(QStringLiteral(#getter), object);                                         \
    }                                                                                          \
    template <class Target = Type>                                                             \
    void add##Suffix(const QList<std::type_identity_t<Target>*>& objects)                      \
    {                                                                                          \
        addToMany(QStringLiteral(#getter), untyped(objects));                                  \
    }                                                                                          \
    template <class Target = Type>                                                             \
    void remove##Suffix(const QList<std::type_identity_t<Target>*>& objects)                   \
    {                                                                                          \
        removeToMany(QStringLiteral(#getter), untyped(objects));                               \
    }

// In the class: the entity class, its entity in a context and the constructor that inserts.
#define STORE_ENTITY(Class)                                                                     \
public:                                                                                         \
    static const store::EntityClass& staticEntityClass();                                       \
    const store::EntityClass& entityClass() const override { return staticEntityClass(); }     \
    static const store::Entity* entityDescription(const store::Context* context)                \
    {                                                                                           \
        return staticEntityClass().entityIn(context);                                          \
    }                                                                                           \
    static Class* insert(store::Context* context);                                              \
                                                                                                \
private:

// In the source file: defines and registers the class under its name.
#define STORE_DEFINE_ENTITY(Class, Base)                                                        \
    const store::EntityClass& Class::staticEntityClass()                                        \
    {                                                                                           \
        static const store::EntityClass entityClass(QStringLiteral(#Class), &Base::staticEntityClass(), \
                                                    [] { return std::unique_ptr<store::ManagedObject>(new Class); }); \
        return entityClass;                                                                     \
    }                                                                                           \
    Class* Class::insert(store::Context* context)                                               \
    {                                                                                           \
        return store::insertObjectOfClass<Class>(context);                                      \
    }                                                                                           \
    [[maybe_unused]] static const bool registered##Class = [] {                                                \
        store::EntityClassRegistry::shared().registerClass(&Class::staticEntityClass());        \
        return true;                                                                            \
    }();
