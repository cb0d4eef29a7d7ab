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
    ProgramClass::Instance<CollectorManagement> manager = ProgramClass::newInstanceOf<CollectorManagement>(NeighbourClass::collectorManager);
    if (!manager)
        return;
    auto* initializable = dynamic_cast<DiaryInitializable*>(manager.object.get());
    if (!initializable || !initializable->initWithDiary(diary)) {
        owner.error(QStringLiteral("unable to set up the data collector manager"));
        return;
    }
    m_object = std::move(manager.object);
    m_manager = manager.offered;
    m_manager->start();
}

void RunningCollectors::stop()
{
    if (m_manager)
        m_manager->stop();
    m_manager = nullptr;
    DisposeCenter::sharedCenter().disposeRef(&m_object);
}
