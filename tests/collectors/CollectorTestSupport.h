#pragma once

#include "Core/registry/ElementInfo.h"
#include "MacOS/collectors/framework/DaemonDataCollector.h"
#include "MacOS/collectors/framework/DaemonDataCollectorManager.h"
#include "platform/foundation/ClassRegistry.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QStringList>

#include <memory>

// What the collector suites share: a manager on a test diary, and the picture the agent sends.
namespace collectortest {

// Makes these element kinds the page layout of the diaries the suite opens, so that a manager
// makes their collectors. Before the registry first looks the kinds' classes up.
inline void useElementKinds(const QStringList& elementIds)
{
    QVariantList kinds;
    for (const QString& elementId : elementIds)
        kinds.append(QVariantMap{{ElementInfo::elementIdKey, elementId}});
    ElementInfo::elementsConfiguration()->setValue(kinds, ElementInfo::defaultElementsKey);
}

// The same, with the collector classes of those kinds made known as a program makes its own known.
template <class... Collectors>
void useCollectors(const QStringList& elementIds)
{
    (foundation::ClassRegistry::shared().registerClass<Collectors>(), ...);
    useElementKinds(elementIds);
}

// The manager, set up on the diary as the programs set it up; not started.
inline std::unique_ptr<DaemonDataCollectorManager> managerFor(Diary* diary)
{
    auto manager = std::make_unique<DaemonDataCollectorManager>();
    if (!manager->initWithDiary(diary))
        qFatal("the collector manager cannot be set up");
    return manager;
}

// The manager's collector of that class, or null.
template <class Collector>
Collector* collectorOf(const DaemonDataCollectorManager& manager)
{
    for (DaemonDataCollector* candidate : manager.collectors()) {
        if (auto* collector = qobject_cast<Collector*>(candidate))
            return collector;
    }
    return nullptr;
}

// Stops and disposes the manager as the programs do before they let go of the diary.
inline void endManager(std::unique_ptr<DaemonDataCollectorManager>& manager)
{
    if (!manager)
        return;
    manager->stop();
    manager->dispose();
    manager.reset();
}

template <class Collector>
Collector* collectorOf(const DaemonDataCollectorManager* manager)
{
    return collectorOf<Collector>(*manager);
}

// A small picture as image data.
inline QByteArray pictureData(const QColor& color = Qt::blue)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace collectortest
