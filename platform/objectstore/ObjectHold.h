#pragma once

#include <memory>

namespace store {

class ManagedObject;

// Keeps an object in its context: a context that lets go of the objects nobody holds (see
// ReleaseScope) keeps this one while the hold lives, so that a pointer kept beside the hold
// stays valid and names the same object. A hold that outlives its context holds nothing.
class ObjectHold {
public:
    ObjectHold() = default;
    explicit ObjectHold(ManagedObject* object);
    ObjectHold(const ObjectHold& other);
    ObjectHold(ObjectHold&& other) noexcept;
    ObjectHold& operator=(const ObjectHold& other);
    ObjectHold& operator=(ObjectHold&& other) noexcept;
    ~ObjectHold();

    // Null once the object's context is reset or gone.
    ManagedObject* object() const;

private:
    void release();

    ManagedObject* m_object = nullptr;
    std::weak_ptr<const void> m_context;
};

} // namespace store
