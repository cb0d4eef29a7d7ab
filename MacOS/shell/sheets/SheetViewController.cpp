#include "SheetViewController.h"

#include "MacOS/shell/dispose/DisposeCenter.h"

#include "platform/appkit/Window.h"

#include <QWidget>

SheetViewController::SheetViewController(QObject* parent)
    : appkit::ViewController(parent)
{
}

void SheetViewController::closeSheet()
{
    closeSheet(appkit::ModalResponseStop);
}

void SheetViewController::closeSheet(int returnCode)
{
    if (!isViewLoaded() || !view())
        return;
    auto* window = qobject_cast<appkit::Window*>(view()->window());
    if (!window)
        return;
    window->orderOut();
    appkit::endSheet(window, returnCode);
}

void SheetViewController::performClose()
{
    closeSheet();
}

void SheetViewController::setBarView(QWidget* barView)
{
    m_barView = barView;
    adoptView(barView);
}

void SheetViewController::dispose()
{
    DisposeCenter::sharedCenter().dispose(m_barView);
}
