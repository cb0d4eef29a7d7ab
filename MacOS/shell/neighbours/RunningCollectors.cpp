#include "RunningCollectors.h"

#include "Neighbours.h"
#include "ProgramClass.h"

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/dispose/DisposeCenter.h"

RunningCollectors::~RunningCollectors()
{
    stop();
}

void RunningCollectors::start(Diary* diary, const LoggingAdditions& owner)
{
    stop();
    QObject* object = nullptr;
    CollectorManagement* manager = ProgramClass::newInstanceOf<CollectorManagement>(NeighbourClass::collectorManager, &object);
    m_object.reset(object);
    auto* initializable = dynamic_cast<DiaryInitializable*>(object);
    if (manager && (!initializable || !initializable->initWithDiary(diary))) {
        owner.error(QStringLiteral("unable to set up the data collector manager"));
        m_object.reset();
        return;
    }
    m_manager = manager;
    if (m_manager)
        m_manager->start();
}

void RunningCollectors::stop()
{
    if (m_manager)
        m_manager->stop();
    m_manager = nullptr;
    DisposeCenter::sharedCenter().disposeRef(&m_object);
}
