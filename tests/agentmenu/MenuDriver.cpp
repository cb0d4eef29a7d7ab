// Joins the agent's own class list: lets the test choose in the agent's status panel as the user
// would, over the session bus. It opens the panel through the tray's command and clicks a face.
#include "Core/registry/ElementInfo.h"
#include "MacOS/agent/statusitem/StatusItemPanel.h"
#include "MacOS/daypage/feeling/FeelingValueButtonCell.h"
#include "MacOS/daypage/feeling/FeelingValueMatrix.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

class MenuDriver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.lorvendale.test.MenuDriver")
public:
    using QObject::QObject;

public Q_SLOTS:
    // Opens the status panel and clicks the face of the value; what was missing otherwise.
    QString chooseFeeling(int value)
    {
        if (!openPanel())
            return QStringLiteral("no status item");
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* panel = qobject_cast<StatusItemPanel*>(widget);
            auto* matrix = panel ? panel->findChild<FeelingValueMatrix*>() : nullptr;
            if (matrix && matrix->cellWithTag(value)) {
                matrix->cellWithTag(value)->click();
                return QStringLiteral("chosen");
            }
        }
        return QStringLiteral("no feeling view in the panel, whose layout has %1 kinds").arg(ElementInfo::defaultElements().size());
    }

    // Opens the status panel and captures the display chosen there.
    QString captureScreen()
    {
        if (!openPanel())
            return QStringLiteral("no status item");
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* panel = qobject_cast<StatusItemPanel*>(widget);
            QWidget* view = panel ? panel->findChild<QWidget*>(QStringLiteral("ScreenCaptureMenuBarView")) : nullptr;
            auto* button = view ? view->findChild<QPushButton*>(QStringLiteral("capture")) : nullptr;
            if (button && button->isEnabled()) {
                button->click();
                return QStringLiteral("chosen");
            }
        }
        return QStringLiteral("no screen capture view to click in the panel");
    }

private:
    static bool openPanel()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(widget);
            auto* command = menu ? menu->findChild<QAction*>(QStringLiteral("panel")) : nullptr;
            if (command) {
                command->trigger();
                return true;
            }
        }
        return false;
    }
};

void registerBuiltProgramClasses();

void registerProgramClasses()
{
    registerBuiltProgramClasses();
    QTimer::singleShot(0, qApp, [] {
        auto* driver = new MenuDriver(qApp);
        QDBusConnection::sessionBus().registerObject(QStringLiteral("/MenuDriver"), driver, QDBusConnection::ExportAllSlots);
    });
}

#include "MenuDriver.moc"
