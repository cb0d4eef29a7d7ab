#include "DaemonDataCollectorManager.h"

#include "DaemonDataCollector.h"
#include "MenuBarMessage.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/registry/ElementInfo.h"
#include "platform/system/DistributedNotificationCenter.h"

#include <algorithm>
#include <memory>

DaemonDataCollectorManager::DaemonDataCollectorManager(QObject* parent)
    : QObject(parent)
{
}

DaemonDataCollectorManager::~DaemonDataCollectorManager()
{
    // The collectors go with the manager; none may go on running without it.
    if (m_started)
        stop();
    dispose();
}

bool DaemonDataCollectorManager::initWithDiary(Diary* diary)
{
    m_diary = diary;
    m_started = false;
    updateCollectors();
    m_layoutObservation = connect(ElementInfo::elementsConfiguration(), &ConfigurationNode::valueChanged, this,
        [this](const QString& property) { defaultElementsChanged(property); });
    sys::DistributedNotificationCenter::defaultCenter().addObserver(this, MenuBarMessage::notificationName,
        [this](const sys::DistributedNotification& notification) { menuBarMessageNotification(notification); });
    m_observing = true;
    return true;
}

void DaemonDataCollectorManager::dispose()
{
    if (!m_observing)
        return;
    m_observing = false;
    disconnect(m_layoutObservation);
    sys::DistributedNotificationCenter::defaultCenter().removeObserver(this, MenuBarMessage::notificationName);
}

void DaemonDataCollectorManager::defaultElementsChanged(const QString& property)
{
    if (property != ElementInfo::defaultElementsKey)
        return;
    info(QStringLiteral("default elements changed"));
    updateCollectors();
}

QList<DaemonDataCollector*> DaemonDataCollectorManager::collectors() const
{
    QList<DaemonDataCollector*> collectors;
    for (const Entry& entry : m_collectors)
        collectors.append(entry.collector);
    return collectors;
}

DaemonDataCollector* DaemonDataCollectorManager::makeCollector(ElementInfo* info)
{
    const QMetaObject* collectorClass = info->daemonCollectorClass();
    std::unique_ptr<QObject> object(collectorClass->newInstance());
    auto* collector = qobject_cast<DaemonDataCollector*>(object.get());
    if (!collector || !collector->initWithElementInfo(info)) {
        error(QStringLiteral("unable to create data collector '%@'"), QString::fromLatin1(collectorClass->className()));
        return nullptr;
    }
    object.release();
    collector->setParent(this);
    collector->setManager(this);
    return collector;
}

void DaemonDataCollectorManager::updateCollectors()
{
    std::vector<DaemonDataCollector*> dropped;
    for (const Entry& entry : m_collectors)
        dropped.push_back(entry.collector);

    for (const QVariant& layoutEntry : ElementInfo::defaultElements()) {
        const QVariantMap fields = layoutEntry.toMap();
        if (!fields.contains(ElementInfo::elementIdKey)) {
            error(QStringLiteral("missing 'ElementID'"));
            continue;
        }
        const QString id = fields.value(ElementInfo::elementIdKey).toString();
        ElementInfo* info = ElementInfo::elementInfoForElementId(id);
        if (!info) {
            error(QStringLiteral("unable to get ElementInfo for ID '%@'"), id);
            continue;
        }
        if (!info->daemonCollectorClass())
            continue;
        const auto kept = std::find_if(m_collectors.cbegin(), m_collectors.cend(), [&](const Entry& entry) { return entry.layoutEntry == layoutEntry; });
        if (kept != m_collectors.cend()) {
            std::erase(dropped, kept->collector);
            continue;
        }
        DaemonDataCollector* collector = makeCollector(info);
        if (!collector)
            continue;
        if (m_started)
            switchCollector(collector, true);
        m_collectors.push_back({layoutEntry, collector});
    }

    for (DaemonDataCollector* collector : dropped) {
        std::erase_if(m_collectors, [collector](const Entry& entry) { return entry.collector == collector; });
        if (collector->isStarted())
            switchCollector(collector, false);
        // Its own code may be what changed the layout.
        collector->deleteLater();
    }
}

void DaemonDataCollectorManager::switchCollector(DaemonDataCollector* collector, bool on)
{
    info(foundation::format(QStringLiteral("%@ collector '%@'"), on ? QStringLiteral("start") : QStringLiteral("stop"), collector->description()));
    try {
        if (on)
            collector->start();
        else
            collector->stop();
    } catch (const std::exception& exception) {
        error(QStringLiteral("exception while %@ data collector '%@': %@"), on ? QStringLiteral("starting") : QStringLiteral("stopping"),
            collector->description(), describeCaughtException(exception));
    }
}

void DaemonDataCollectorManager::start()
{
    log(QStringLiteral("starting ..."));
    if (m_started) {
        log(QStringLiteral("already started"));
        return;
    }
    m_started = true;
    for (DaemonDataCollector* collector : collectors())
        switchCollector(collector, true);
    log(QStringLiteral("started"));
}

void DaemonDataCollectorManager::stop()
{
    log(QStringLiteral("stopping ..."));
    if (!m_started) {
        log(QStringLiteral("already stopped"));
        return;
    }
    m_started = false;
    for (DaemonDataCollector* collector : collectors())
        switchCollector(collector, false);
    log(QStringLiteral("stopped"));
}

void DaemonDataCollectorManager::menuBarMessageNotification(const sys::DistributedNotification& notification)
{
    if (!MenuBarMessage::isFromOurAgent(notification)) {
        error(QStringLiteral("ignored a menu-bar message of '%@' (process %@): not our agent"), notification.senderService,
            notification.senderPid ? QString::number(*notification.senderPid) : QStringLiteral("unknown"));
        return;
    }
    QString reason;
    const std::optional<MenuBarMessage> message = MenuBarMessage::fromUserInfo(notification.userInfo, &reason);
    if (!message) {
        error(QStringLiteral("ignored a menu-bar message: %@"), reason);
        return;
    }
    for (DaemonDataCollector* collector : collectors()) {
        if (!collector->elementInfo() || collector->elementInfo()->id() != message->elementID())
            continue;
        try {
            collector->menuBarMessage(message->message(), message->object());
        } catch (const std::exception& exception) {
            error(QStringLiteral("exception handling message '%@' for element '%@': %@"), message->message(), message->elementID(),
                describeCaughtException(exception, true));
        }
    }
}
