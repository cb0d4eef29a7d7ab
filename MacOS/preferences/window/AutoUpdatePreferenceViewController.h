#pragma once

#include "platform/kestromac/KSAutoUpdatePrefPane.h"
#include "platform/appkit/ViewController.h"

#include <QImage>
#include <QPointer>


// The update pane of the preference window: the update check's own settings pane.
class AutoUpdatePreferenceViewController : public appkit::ViewController {
    Q_OBJECT
public:
    explicit AutoUpdatePreferenceViewController(QObject* parent = nullptr);

    // The toolbar item's image.
    QImage image() const;
    // Brings the pane up to date before it is shown.
    void update();

    KSAutoUpdatePrefPane* autoUpdatePrefPane() const { return m_autoUpdatePrefPane; }
    int updateCount() const { return m_updateCount; }

protected:
    QWidget* loadView() override;

private:
    QPointer<KSAutoUpdatePrefPane> m_autoUpdatePrefPane;
    int m_updateCount = 0;
};
