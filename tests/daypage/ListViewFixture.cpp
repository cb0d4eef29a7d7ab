#include "ListViewFixture.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Element.h"
#include "MacOS/daypage/elements/ElementViewController.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"

#include <QApplication>
#include <QProgressBar>

namespace daypagetest {

ListDayFixture::ListDayFixture(const QDateTime& firstDay)
    : m_workspace(std::make_shared<testsupport::RecordingWorkspace>())
{
    static int fixturesBefore = 0;
    m_date = firstDay.addDays(fixturesBefore++);
    sys::Workspace::replaceShared(m_workspace);
}

ListDayFixture::~ListDayFixture()
{
    sys::Workspace::replaceShared(nullptr);
}

Day* ListDayFixture::shownDay() const
{
    return diary()->dayWithDate(m_date);
}

ShownElementView::ShownElementView(const QString& controllerClassName, Element* element, bool printing)
    : m_window(std::make_unique<QWidget>())
{
    m_window->resize(700, 500);
    m_container = new ContainerView(m_window.get(), QRect(0, 0, 700, 100));
    m_container->setWidthSizeMode(0);
    m_container->setHeightSizeMode(1);
    const QVariantMap state{{ElementViewController::printingKey, printing}};
    m_container->setDescriptor(ManagedObjectViewDescriptor::make(state, controllerClassName, element));
    m_window->show();
}

ShownElementView::~ShownElementView()
{
    m_container->dispose();
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QPushButton* sheetButton(const QWidget* window, const QString& title)
{
    appkit::Window* sheet = appkit::attachedSheet(window);
    if (!sheet)
        return nullptr;
    for (QPushButton* button : sheet->findChildren<QPushButton*>()) {
        if (button->text() == title && button->isVisible())
            return button;
    }
    return nullptr;
}

ProgressSheetCounter::ProgressSheetCounter()
{
    qApp->installEventFilter(this);
}

ProgressSheetCounter::~ProgressSheetCounter()
{
    qApp->removeEventFilter(this);
}

bool ProgressSheetCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && qobject_cast<QProgressBar*>(watched))
        ++count;
    return QObject::eventFilter(watched, event);
}

} // namespace daypagetest
