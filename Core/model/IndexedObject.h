#pragma once

// What the full-text indexing keeps on an object whose texts it indexes, besides the stored
// document number `searchIndexID`: whether the object must be indexed again. The flag is
// raised by the setters of indexed values, cleared by the search engine after it indexed the
// object, and never stored.
class IndexedObject {
public:
    bool updateIndexRequired() const { return m_updateIndexRequired; }
    void setUpdateIndexRequired(bool required) { m_updateIndexRequired = required; }

protected:
    IndexedObject() = default;
    ~IndexedObject() = default;

private:
    bool m_updateIndexRequired = false;
};

// An attribute whose change the index must see.
#define INDEXED_ATTRIBUTE(Type, getter, setter)                                                 \
    STORE_ATTRIBUTE_GETTER(Type, getter)                                                       \
    void setter(const Type& value)                                                             \
    {                                                                                          \
        setAttributeValue<Type>(QStringLiteral(#getter), value);                               \
        setUpdateIndexRequired(true);                                                          \
    }

// A to-one relationship whose change the index must see (it holds the day of the object).
#define INDEXED_TO_ONE(Type, getter, setter)                                                    \
    STORE_TO_ONE_GETTER(Type, getter)                                                          \
    template <class Target = Type>                                                             \
    void setter(std::type_identity_t<Target>* object)                                          \
    {                                                                                          \
        setToOne(QStringLiteral(#getter), object);                                             \
        setUpdateIndexRequired(true);                                                          \
    }
