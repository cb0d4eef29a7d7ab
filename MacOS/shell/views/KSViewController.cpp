#include "KSViewController.h"

#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"

#include <QWidget>

KSViewController::KSViewController(QObject* parent)
    : appkit::ViewController(parent)
{
}

void KSViewController::setSuperViewContainer(QWidget* placeholder)
{
    m_superViewContainer = placeholder;
}

void KSViewController::viewDidLoad()
{
    QWidget* placeholder = m_superViewContainer;
    QWidget* ownView = view();
    if (!placeholder || !ownView)
        return;
    appkit::setAutoresizingMask(ownView, appkit::Autoresizing::FlexibleWidth | appkit::Autoresizing::FlexibleHeight);
    appkit::setAutoresizesSubviews(placeholder, true);
    ownView->setParent(placeholder);
    appkit::setFrame(ownView, placeholder->rect());
    ownView->show();
}
