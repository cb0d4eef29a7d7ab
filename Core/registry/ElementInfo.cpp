#include "ElementInfo.h"

#include "ElementEntityClass.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Element.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/Context.h"

#include <QFile>

namespace {

const ClassLogger& registryLogger()
{
    static const ClassLogger logger(QStringLiteral("ElementInfo"));
    return logger;
}

QList<ElementInfo*> readRegistry()
{
    QList<ElementInfo*> registry;
    QString why;
    const std::optional<QVariant> table = foundation::PropertyList::readFile(ElementInfo::tableResource, &why);
    if (!table || table->metaType().id() != QMetaType::QVariantMap) {
        registryLogger().error(QStringLiteral("unable to read the element table %@: %@"), ElementInfo::tableResource,
            why.isEmpty() ? QStringLiteral("not a dictionary") : why);
        return registry;
    }
    const QVariantList rows = table->toMap().value(ElementInfo::elementsKey).toList();
    for (const QVariant& row : rows) {
        if (row.metaType().id() != QMetaType::QVariantMap) {
            registryLogger().error(QStringLiteral("skipped an element row that is not a dictionary: %@"), row);
            continue;
        }
        // The entries live as long as the process.
        if (std::unique_ptr<ElementInfo> info = ElementInfo::fromRow(row.toMap()))
            registry.append(info.release());
    }
    return registry;
}

QString textValue(const QVariantMap& row, const QString& key)
{
    const QVariant value = row.value(key);
    return value.metaType().id() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

ElementInfo::ElementInfo(QString id, QVariantMap dictionary)
    : m_id(std::move(id))
    , m_dictionary(std::move(dictionary))
{
}

ElementInfo::~ElementInfo() = default;

const QList<ElementInfo*>& ElementInfo::elementInfos()
{
    static const QList<ElementInfo*> registry = readRegistry();
    return registry;
}

ElementInfo* ElementInfo::elementInfoForElementClass(const store::EntityClass* entityClass)
{
    if (!entityClass)
        return nullptr;
    for (ElementInfo* info : elementInfos()) {
        if (info->managedObjectClass() == entityClass)
            return info;
    }
    return nullptr;
}

ElementInfo* ElementInfo::elementInfoForElementClassName(const QString& entityClassName)
{
    for (ElementInfo* info : elementInfos()) {
        if (info->managedObjectClassName() == entityClassName)
            return info;
    }
    return nullptr;
}

ElementInfo* ElementInfo::elementInfoForElementId(const QString& id)
{
    for (ElementInfo* info : elementInfos()) {
        if (info->id() == id)
            return info;
    }
    return nullptr;
}

std::unique_ptr<ElementInfo> ElementInfo::fromRow(const QVariantMap& row)
{
    const QString id = textValue(row, idKey);
    const QString entityClassName = textValue(row, managedObjectClassKey);
    if (id.isEmpty() || entityClassName.isEmpty()) {
        registryLogger().error(QStringLiteral("skipped an element row without '%@' and '%@': %@"), idKey, managedObjectClassKey, row);
        return nullptr;
    }
    std::unique_ptr<ElementInfo> info(new ElementInfo(id, row));
    const store::EntityClass* entityClass = ElementEntityClass::entityClassNamed(entityClassName);
    if (!entityClass)
        info->error(QStringLiteral("unable to get managed object class named '%@'"), entityClassName);
    info->setManagedObjectClass(entityClass);
    info->lookUpProgramClasses();
    info->makeConfiguration();
    info->loadImage();
    info->setMenuBarViewControllerClass(info->programClass(menuBarViewControllerClassKey));
    return info;
}

const QMetaObject* ElementInfo::programClass(const QString& key) const
{
    const QString name = textValue(m_dictionary, key);
    return name.isEmpty() ? nullptr : foundation::ClassRegistry::shared().classNamed(name);
}

void ElementInfo::lookUpProgramClasses()
{
    m_viewControllerClass = programClass(viewControllerClassKey);
    m_daemonCollectorClass = programClass(daemonCollectorClassKey);
    m_configurationViewControllerClass = programClass(configurationViewControllerClassKey);
    m_diagramCreatorClass = programClass(diagramCreatorClassKey);
    m_exporterClass = programClass(exporterClassKey);
    m_importerClass = programClass(importerClassKey);
}

void ElementInfo::makeConfiguration()
{
    const QMetaObject* nodeClass = &ElementConfigurationNode::staticMetaObject;
    if (m_dictionary.contains(configurationClassKey)) {
        const QString name = textValue(m_dictionary, configurationClassKey);
        const QMetaObject* named = foundation::ClassRegistry::shared().classNamed(name);
        // A kind whose own node class is missing still gets the plain node, so that its
        // settings can be read and written.
        if (foundation::ClassRegistry::isSubclass(named, &ElementConfigurationNode::staticMetaObject))
            nodeClass = named;
        else
            error(QStringLiteral("unable to get configuration class named '%@'"), m_dictionary.value(configurationClassKey));
    }
    QObject* made = nodeClass->newInstance(Q_ARG(QString, m_id), Q_ARG(QObject*, this));
    m_configuration = qobject_cast<ElementConfigurationNode*>(made);
    if (!m_configuration) {
        delete made;
        error(QStringLiteral("unable to make the configuration of class '%s'"), nodeClass->className());
        m_configuration = new ElementConfigurationNode(m_id, this);
    }
    if (!m_configuration->isNew())
        return;
    try {
        m_configuration->setDefaults();
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("error setting up default configuration for element '%@': %@"), description(), exception.description());
    }
}

void ElementInfo::loadImage()
{
    const QString name = textValue(m_dictionary, imageKey);
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return;
    for (const QString& path : {QStringLiteral(":/images/") + name, QStringLiteral(":/images/") + name + QStringLiteral(".png")}) {
        if (QFile::exists(path)) {
            setImage(QImage(path));
            return;
        }
    }
}

QString ElementInfo::managedObjectClassName() const
{
    return textValue(m_dictionary, managedObjectClassKey);
}

QString ElementInfo::title() const
{
    return LocalizationAdditions::localizedStringForKey(this, m_id + QStringLiteral("_Title"));
}

QString ElementInfo::additionalInfo() const
{
    return LocalizationAdditions::localizedStringForKey(this, m_id + QStringLiteral("_Description"));
}

bool ElementInfo::requiresDaemon() const
{
    return m_dictionary.contains(daemonCollectorClassKey);
}

Element* ElementInfo::createInstance(Day* day) const
{
    if (!m_managedObjectClass) {
        error(QStringLiteral("missing managed object class"));
        return nullptr;
    }
    store::Context* context = day->managedObjectContext();
    const store::Entity* entity = m_managedObjectClass->entityIn(context);
    if (!entity || entity->isAbstract()) {
        error(QStringLiteral("class '%@' doesn't responds to expected selector"), m_managedObjectClass->name());
        return nullptr;
    }
    store::ManagedObject* object = context->insertNewObject(*entity);
    auto* element = dynamic_cast<Element*>(object);
    if (!element) {
        context->deleteObject(object);
        error(QStringLiteral("unable to create element"));
        return nullptr;
    }
    element->setDay(day);
    return element;
}

QString ElementInfo::description() const
{
    return LoggingAdditions::description() + foundation::format(QStringLiteral(" (%@)"), m_id);
}
