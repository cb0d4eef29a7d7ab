#pragma once

#include "platform/objectstore/Context.h"
#include "platform/objectstore/Coordinator.h"
#include "platform/objectstore/Model.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

namespace storetest {

// The layer's own test model "Notebook" (shelves, books, authors, tags, jackets and entries of
// two kinds), in version 1 or 2.
std::shared_ptr<const store::Model> notebookModel(int version = 2);
// The folder of the test mappings.
QString mappingFolder();

// A store file in a private folder with a coordinator and one context on it.
class OpenStore {
public:
    explicit OpenStore(std::shared_ptr<const store::Model> model = notebookModel(), const QString& fileName = QStringLiteral("notebook.sqlite"));
    ~OpenStore();

    const QString& path() const { return m_path; }
    QString folder() const { return m_folder.path(); }
    store::Coordinator& coordinator() { return *m_coordinator; }
    const std::shared_ptr<store::Coordinator>& sharedCoordinator() const { return m_coordinator; }
    store::Context& context() { return *m_context; }
    std::unique_ptr<store::Context> newContext() const;
    const store::Entity& entity(const QString& name) const;

private:
    QTemporaryDir m_folder;
    QString m_path;
    std::shared_ptr<store::Coordinator> m_coordinator;
    std::unique_ptr<store::Context> m_context;
};

store::ManagedObject* insert(store::Context& context, const QString& entity, const QVariantMap& values = {});
// Every object of the entity (and its sub-entities) matching the predicate text.
QList<store::ManagedObject*> fetch(store::Context& context, const QString& entity, const QString& predicate = {},
                                   const QVariantList& arguments = {}, const QList<store::SortDescriptor>& sort = {}, qint64 limit = 0);
QStringList valuesOf(const QList<store::ManagedObject*>& objects, const QString& key);

} // namespace storetest
