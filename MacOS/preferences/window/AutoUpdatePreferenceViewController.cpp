#include "AutoUpdatePreferenceViewController.h"

#include "platform/kestromac/KSAutoUpdatePrefPane.h"

AutoUpdatePreferenceViewController::AutoUpdatePreferenceViewController(QObject* parent)
    : appkit::ViewController(parent)
    , m_autoUpdatePrefPane(new KSAutoUpdatePrefPane(this))
{
    m_autoUpdatePrefPane->loadNib();
}

QWidget* AutoUpdatePreferenceViewController::loadView()
{
    return m_autoUpdatePrefPane->contentView();
}

QImage AutoUpdatePreferenceViewController::image() const
{
    return m_autoUpdatePrefPane->icon();
}

void AutoUpdatePreferenceViewController::update()
{
    ++m_updateCount;
    m_autoUpdatePrefPane->update();
}
