#include "ElementConfigurationViewItem.h"

#include "Core/registry/ElementInfo.h"

#include <QHash>

#include <memory>

ElementConfigurationViewItem::ElementConfigurationViewItem(const QVariantMap& defaultElement, QObject* parent)
    : QObject(parent)
{
    setDefaultElement(defaultElement);
}

void ElementConfigurationViewItem::setDefaultElement(const QVariantMap& defaultElement)
{
    m_configuration = defaultElement;
    m_elementInfo = ElementInfo::elementInfoForElementId(defaultElement.value(ElementInfo::elementIdKey).toString());
}

QString ElementConfigurationViewItem::title() const
{
    return m_elementInfo ? m_elementInfo->title() : QString();
}

QString ElementConfigurationViewItem::userDescription() const
{
    return m_elementInfo ? m_elementInfo->additionalInfo() : QString();
}

QImage ElementConfigurationViewItem::image() const
{
    return m_elementInfo ? m_elementInfo->image() : QImage();
}

bool ElementConfigurationViewItem::hasConfigurationView() const
{
    return m_elementInfo && m_elementInfo->configurationViewControllerClass();
}

QImage ElementConfigurationViewItem::configurationImage() const
{
    return hasConfigurationView() ? settingsSign() : QImage();
}

QImage ElementConfigurationViewItem::settingsSign()
{
    static const QImage sign(QStringLiteral(":/images/ActionWheelWithoutArrow.png"));
    return sign;
}

QString DefaultElementsConfigurationViewItemValueTransformer::cacheKey(const QVariantMap& entry)
{
    const QString guid = entry.value(ElementInfo::guidKey).toString();
    return guid.isEmpty() ? entry.value(ElementInfo::elementIdKey).toString() : QStringLiteral("GUID:") + guid;
}

ElementConfigurationViewItem* DefaultElementsConfigurationViewItemValueTransformer::itemForEntry(const QVariant& entry)
{
    // Made when first needed, kept for the life of the process.
    static QHash<QString, std::shared_ptr<ElementConfigurationViewItem>> cache;
    const QVariantMap fields = entry.toMap();
    const QString key = cacheKey(fields);
    std::shared_ptr<ElementConfigurationViewItem>& item = cache[key];
    if (!item)
        item = std::make_shared<ElementConfigurationViewItem>(fields);
    else if (item->defaultElement() != fields)
        item->setDefaultElement(fields);
    return item.get();
}

QList<ElementConfigurationViewItem*> DefaultElementsConfigurationViewItemValueTransformer::transformedValue(const QVariantList& layout)
{
    QList<ElementConfigurationViewItem*> items;
    items.reserve(layout.size());
    for (const QVariant& entry : layout)
        items.append(itemForEntry(entry));
    return items;
}
