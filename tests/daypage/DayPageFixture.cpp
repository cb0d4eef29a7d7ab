#include "DayPageFixture.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/model/Diary.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "platform/foundation/ClassRegistry.h"

#include <QTest>

namespace daypagetest {

QWidget* RecordingElementViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    view->resize(300, 60);
    return view;
}

bool FailingElementViewController::initWithDescriptor(const ViewDescriptor::Pointer&)
{
    throw foundation::Exception(QStringLiteral("ViewLoading"), QStringLiteral("the weather view cannot be built"));
}

void registerElementViewClasses()
{
    foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
    registry.registerClass(QStringLiteral("TextElementViewController"), &RecordingElementViewController::staticMetaObject);
    registry.registerClass(QStringLiteral("FeelingElementViewController"), &RecordingElementViewController::staticMetaObject);
    registry.registerClass(QStringLiteral("WeatherElementViewController"), &FailingElementViewController::staticMetaObject);
    registry.registerClass<DayViewController>();
}

void setLayout(const QStringList& elementIds)
{
    QVariantList entries;
    for (const QString& id : elementIds)
        entries.append(QVariantMap{{ElementInfo::elementIdKey, id}});
    ElementInfo::elementsConfiguration()->setValue(entries, ElementInfo::defaultElementsKey);
}

QStringList layout()
{
    QStringList ids;
    for (const QVariant& entry : ElementInfo::defaultElements())
        ids.append(entry.toMap().value(ElementInfo::elementIdKey).toString());
    return ids;
}

DayPageFixture::DayPageFixture()
    : m_database(std::make_unique<DiaryDatabaseController>())
{
    if (!m_database->loadDatabase())
        qFatal("the diary could not be loaded");
}

DayPageFixture::~DayPageFixture()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_database->unloadDatabase();
}

std::unique_ptr<DayViewController> DayPageFixture::makePage(const QDateTime& date)
{
    auto descriptor = ManagedObjectViewDescriptor::make({{DayViewController::dateKey, date}}, QStringLiteral("DayViewController"),
                                                        diary()->objectID().uriRepresentation());
    descriptor->setDatabase(m_database.get());
    auto page = std::make_unique<DayViewController>();
    if (!page->initWithDescriptor(descriptor))
        return nullptr;
    page->view()->resize(900, 700);
    return page;
}

std::unique_ptr<DayViewController> DayPageFixture::makeShownPage(const QDateTime& date)
{
    std::unique_ptr<DayViewController> page = makePage(date);
    if (!page)
        return nullptr;
    page->view()->show();
    if (!QTest::qWaitForWindowExposed(page->view()))
        qWarning("the page did not show");
    return page;
}

QDateTime day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0), Qt::UTC);
}

QStringList boxKinds(const DayViewController& page)
{
    QStringList kinds;
    for (ElementContainerViewController* box : page.elementBoxes())
        kinds.append(box->elementInfo()->id());
    return kinds;
}

} // namespace daypagetest
