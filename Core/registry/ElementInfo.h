#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class ConfigurationNode;
class Day;
class Element;
class ElementConfigurationNode;

namespace store {
class EntityClass;
}

// One kind of element a day page can hold, and the registry of all of them: read once per
// process from the table "ElementInfo.plist", whose rows name the classes that serve each kind.
// Classes are looked up in the running program, so a class that this program lacks leaves its
// slot empty. The registry also keeps the page layout: the ordered kinds that make up a page.
class ElementInfo : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    static inline const QString tableResource = QStringLiteral(":/elements/ElementInfo.plist");
    static inline const QString defaultElementsResource = QStringLiteral(":/elements/DefaultElements.txt");

    // Keys of the table's rows.
    static inline const QString elementsKey = QStringLiteral("Elements");
    static inline const QString idKey = QStringLiteral("ID");
    static inline const QString managedObjectClassKey = QStringLiteral("ManagedObjectClass");
    static inline const QString viewControllerClassKey = QStringLiteral("ViewControllerClass");
    static inline const QString configurationViewControllerClassKey = QStringLiteral("ConfigurationViewControllerClass");
    static inline const QString diagramCreatorClassKey = QStringLiteral("DiagramCreatorClass");
    static inline const QString exporterClassKey = QStringLiteral("ExporterClass");
    static inline const QString importerClassKey = QStringLiteral("ImporterClass");
    static inline const QString daemonCollectorClassKey = QStringLiteral("DaemonCollectorClass");
    static inline const QString menuBarViewControllerClassKey = QStringLiteral("MenuBarViewControllerClass");
    static inline const QString configurationClassKey = QStringLiteral("ConfigurationClass");
    static inline const QString imageKey = QStringLiteral("Image");

    // The page layout in the node "elements".
    static inline const QString elementsConfigurationKey = QStringLiteral("elements");
    static inline const QString defaultElementsKey = QStringLiteral("defaultElements");
    static inline const QString elementIdKey = QStringLiteral("ElementID");
    static inline const QString guidKey = QStringLiteral("GUID");
    static inline const QString elementNodeKeyPrefix = QStringLiteral("Element_");

    // The registry, in the order of the table; built on the first call, which must not run
    // concurrently with another.
    static const QList<ElementInfo*>& elementInfos();
    // The kind whose entity class is that very class (a subclass is another class).
    static ElementInfo* elementInfoForElementClass(const store::EntityClass* entityClass);
    // The kind whose entity class has that name.
    static ElementInfo* elementInfoForElementClassName(const QString& entityClassName);
    static ElementInfo* elementInfoForElementId(const QString& id);

    // Makes one entry from a row of the table, with its configuration node; null (and logged)
    // for a row without an identifier or entity class name.
    static std::unique_ptr<ElementInfo> fromRow(const QVariantMap& row);

    // The node "elements" of this process, made on first use.
    static ConfigurationNode* elementsConfiguration();
    static QVariantList defaultElements();
    static bool defaultElementsConfigured();
    // Replaces the layout by the default one of "DefaultElements.txt".
    static void resetDefaultElements();
    static void deleteDefaultElements();
    static bool isDefaultElement(const ElementInfo* info);
    // Appends the kind to the layout; false when it is there already. The index receives the
    // new entry's position.
    static bool addToDefaultElements(const ElementInfo* info, qint32* index = nullptr);
    // The settings of one entry of the layout: a node of its own for an entry with a "GUID"
    // (owned by the caller), otherwise the kind's shared node. Null for an entry that names
    // no known kind.
    static std::shared_ptr<ConfigurationNode> configurationForDefaultElement(const QVariant& entry);
    // The layout that a text of kind identifiers, one per line, describes; unknown lines are
    // logged and skipped.
    static QVariantList defaultElementsFromText(const QString& text);

    ~ElementInfo() override;

    const QString& id() const { return m_id; }
    const QVariantMap& dictionary() const { return m_dictionary; }
    QString managedObjectClassName() const;
    const store::EntityClass* managedObjectClass() const { return m_managedObjectClass; }
    const QMetaObject* viewControllerClass() const { return m_viewControllerClass; }
    const QMetaObject* configurationViewControllerClass() const { return m_configurationViewControllerClass; }
    const QMetaObject* diagramCreatorClass() const { return m_diagramCreatorClass; }
    const QMetaObject* exporterClass() const { return m_exporterClass; }
    const QMetaObject* importerClass() const { return m_importerClass; }
    const QMetaObject* daemonCollectorClass() const { return m_daemonCollectorClass; }
    const QMetaObject* menuBarViewControllerClass() const { return m_menuBarViewControllerClass; }
    ElementConfigurationNode* configuration() const { return m_configuration; }
    const QImage& image() const { return m_image; }

    QString title() const;
    QString additionalInfo() const;
    // True when the kind has a collector, whether or not this program holds its class.
    bool requiresDaemon() const;
    // A new element of the kind in the day's context, belonging to the day; null (logged) when
    // the kind's class is missing or makes no elements.
    Element* createInstance(Day* day) const;

    QString description() const override;

private:
    ElementInfo(QString id, QVariantMap dictionary);

    // Internals: what the registry sets while it builds an entry.
    void setManagedObjectClass(const store::EntityClass* entityClass);
    void setMenuBarViewControllerClass(const QMetaObject* metaObject);
    void setImage(const QImage& image);
    void lookUpProgramClasses();
    void makeConfiguration();
    void loadImage();

    const QMetaObject* programClass(const QString& key) const;

    QString m_id;
    QVariantMap m_dictionary;
    const store::EntityClass* m_managedObjectClass = nullptr;
    const QMetaObject* m_viewControllerClass = nullptr;
    const QMetaObject* m_configurationViewControllerClass = nullptr;
    const QMetaObject* m_diagramCreatorClass = nullptr;
    const QMetaObject* m_exporterClass = nullptr;
    const QMetaObject* m_importerClass = nullptr;
    const QMetaObject* m_daemonCollectorClass = nullptr;
    const QMetaObject* m_menuBarViewControllerClass = nullptr;
    ElementConfigurationNode* m_configuration = nullptr;
    QImage m_image;
};
