#pragma once

#include "Core/registry/ElementInfo.h"
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>


// One row of the page layout list: a layout entry and its kind (none when the registry does
// not know it).
class ElementConfigurationViewItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString userDescription READ userDescription CONSTANT)
    Q_PROPERTY(QImage image READ image CONSTANT)
    Q_PROPERTY(QVariantMap defaultElement READ defaultElement CONSTANT)
    Q_PROPERTY(QImage configurationImage READ configurationImage CONSTANT)
public:
    explicit ElementConfigurationViewItem(const QVariantMap& defaultElement, QObject* parent = nullptr);

    QString title() const;
    QString userDescription() const;
    QImage image() const;
    const QVariantMap& defaultElement() const { return m_configuration; }
    ElementInfo* elementInfo() const { return m_elementInfo; }
    // The settings sign, for kinds that have settings.
    QImage configurationImage() const;
    bool hasConfigurationView() const;

    static QImage settingsSign();

private:
    friend class DefaultElementsConfigurationViewItemValueTransformer;
    void setDefaultElement(const QVariantMap& defaultElement);

    QVariantMap m_configuration;
    QPointer<ElementInfo> m_elementInfo;
};

// The page layout as rows. The same entry (by "GUID", else by "ElementID") yields the same row
// object every time, for the life of the process, so that the list keeps its rows and its
// selection across changes of the layout.
class DefaultElementsConfigurationViewItemValueTransformer {
public:
    static QList<ElementConfigurationViewItem*> transformedValue(const QVariantList& layout);
    // The row of one entry.
    static ElementConfigurationViewItem* itemForEntry(const QVariant& entry);
    static QString cacheKey(const QVariantMap& entry);
};
