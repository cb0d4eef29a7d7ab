#pragma once

#include "ViewDescriptor.h"

#include <QUrl>

class DiaryDatabaseController;

namespace store {
class ManagedObject;
}

// A descriptor of a view about one object of the diary store (a day, a search, a diagram, the
// diary) and the database controller of the loaded store. The object is named by its store
// address (its object identifier's URI), which the controller built from the descriptor
// resolves in the store's context. A view that lives only while its object is shown (the box of
// an element on a day page) may instead hold the object itself, which then needs no database
// and may be one not saved yet.
class ManagedObjectViewDescriptor : public ViewDescriptor {
    Q_OBJECT
public:
    using Pointer = std::shared_ptr<ManagedObjectViewDescriptor>;

    ManagedObjectViewDescriptor(const QVariantMap& viewState, const QString& viewControllerClass, const QUrl& objectURI);
    ~ManagedObjectViewDescriptor() override;

    static Pointer make(const QVariantMap& viewState, const QString& viewControllerClass, const QUrl& objectURI);
    // Holds the object; the holder must let go of the descriptor before the object's context
    // forgets the object.
    static Pointer make(const QVariantMap& viewState, const QString& viewControllerClass, store::ManagedObject* object);

    // The store address of the object the view is about.
    const QUrl& objectURI() const { return m_objectURI; }

    // The object held, else the object in the loaded store's context; null without a database
    // or when its row is gone.
    store::ManagedObject* object() const;

    DiaryDatabaseController* database() const { return m_database; }
    void setDatabase(DiaryDatabaseController* database) { m_database = database; }

    QString description() const override;

private:
    QUrl m_objectURI;
    store::ManagedObject* m_heldObject = nullptr;
    DiaryDatabaseController* m_database = nullptr;
};
