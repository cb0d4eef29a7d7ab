#include "StoreFixture.h"

#include <QFile>
#include <QtTest>

namespace storetest {

std::shared_ptr<const store::Model> notebookModel(int version)
{
    QString reason;
    auto model = store::Model::fromFile(QStringLiteral(":/storetest/notebook-%1.json").arg(version), QString::number(version), {}, &reason);
    if (!model)
        qFatal("test model does not load: %s", qPrintable(reason));
    return model;
}

QString mappingFolder()
{
    return QStringLiteral(":/storetest/mappings");
}

OpenStore::OpenStore(std::shared_ptr<const store::Model> model, const QString& fileName)
    : m_path(m_folder.filePath(fileName))
    , m_coordinator(std::make_shared<store::Coordinator>(std::move(model)))
{
    foundation::Error error;
    if (!m_coordinator->addSqliteStore(m_path, &error))
        qFatal("store does not open: %s", qPrintable(error.description()));
    m_context = std::make_unique<store::Context>(m_coordinator);
}

OpenStore::~OpenStore()
{
    m_context.reset();
}

std::unique_ptr<store::Context> OpenStore::newContext() const
{
    return std::make_unique<store::Context>(m_coordinator);
}

const store::Entity& OpenStore::entity(const QString& name) const
{
    return *m_coordinator->model().entity(name);
}

store::ManagedObject* insert(store::Context& context, const QString& entity, const QVariantMap& values)
{
    store::ManagedObject* object = context.insertNewObject(entity);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object->setValue(it.key(), it.value());
    return object;
}

QList<store::ManagedObject*> fetch(store::Context& context, const QString& entity, const QString& predicate, const QVariantList& arguments,
                                   const QList<store::SortDescriptor>& sort, qint64 limit)
{
    store::FetchRequest request;
    request.entity = context.model().entity(entity);
    request.predicate = store::Predicate::parse(predicate, arguments);
    request.sortDescriptors = sort;
    request.fetchLimit = limit;
    foundation::Error error;
    const auto result = context.execute(request, &error);
    if (!result)
        qWarning("fetch failed: %s", qPrintable(error.description()));
    return result.value_or(QList<store::ManagedObject*>());
}

QStringList valuesOf(const QList<store::ManagedObject*>& objects, const QString& key)
{
    QStringList values;
    for (const store::ManagedObject* object : objects)
        values.append(object->value(key).toString());
    return values;
}

} // namespace storetest
