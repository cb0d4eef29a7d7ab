#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/ViewController.h"

#include <QPointer>
#include <QString>

class ConfigurationNode;
class Diary;

// The base of the views that edit one element kind's settings, found through the registry's
// "ConfigurationViewControllerClass". A view is shown in the configuration sheet, or by the
// welcome window's wizard, which hosts it itself without a diary.
class ElementConfigurationViewController : public appkit::ViewController, public LoggingAdditions {
    Q_OBJECT
public:
    // Asks the host to close; the object is the view controller.
    static inline const QString closeNotificationName = QStringLiteral("ElementConfigurationViewController_CLOSE");

    Q_INVOKABLE explicit ElementConfigurationViewController(QObject* parent = nullptr);
    ~ElementConfigurationViewController() override;

    // Keeps the node to edit (and the diary, where the view needs one; none in the welcome
    // window). The base has no view of its own: it logs and answers false.
    virtual bool initWithConfiguration(ConfigurationNode* configuration, Diary* diary);

    // Asked before the host closes through its close button; false keeps it open. Views write
    // back here what they hold outside the node, or ask the user.
    virtual bool willClose() { return true; }
    // Asks the host to close at once, without willClose.
    void wantClose();

    // Whether the kind cannot work until the user configured it (asked on an instance made for
    // the question, before any initialization).
    virtual bool requiresConfiguration(ConfigurationNode* configuration) const;
};
