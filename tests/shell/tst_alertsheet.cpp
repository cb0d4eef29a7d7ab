#include "support/TestEnvironment.h"

#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/sheets/DeleteWarningSheet.h"
#include "MacOS/shell/sheets/ProgressSheetController.h"
#include "MacOS/shell/sheets/SheetManager.h"

#include "Core/configuration/ConfigurationNode.h"
#include "platform/appkit/KeyEquivalent.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/Exception.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

namespace {

QPushButton* buttonTitled(AlertSheet* alert, const QString& title)
{
    for (QPushButton* button : alert->buttons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

} // namespace

class AlertSheetTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<appkit::Window> m_document;

    bool isShown(AlertSheet* alert) const
    {
        return alert->isViewLoaded() && appkit::attachedSheet(m_document.get()) == alert->view()->window();
    }

    // The alert's window must be the active one for its keys to work.
    void activate(AlertSheet* alert)
    {
        QWidget* window = alert->view()->window();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

private Q_SLOTS:
    void init()
    {
        m_document = std::make_unique<appkit::Window>();
        m_document->resize(800, 600);
        m_document->show();
    }

    void cleanup()
    {
        QCOMPARE(appkit::attachedSheet(m_document.get()), nullptr);
        m_document.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void defaultAndCancelIndexesByTheButtonsAdded_data()
    {
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<int>("defaultIndex");
        QTest::addColumn<int>("cancelIndex");
        // p: a plain button, o: OK, c: Cancel.
        QTest::newRow("two plain") << QStringLiteral("pp") << 0 << 1;
        QTest::newRow("cancel first, then plain") << QStringLiteral("cp") << -1 << 0;
        QTest::newRow("one plain") << QStringLiteral("p") << -1 << -1;
        QTest::newRow("one OK") << QStringLiteral("o") << 0 << -1;
        QTest::newRow("OK and Cancel") << QStringLiteral("oc") << 0 << 1;
        QTest::newRow("plain, then OK") << QStringLiteral("po") << 1 << -1;
        QTest::newRow("three plain") << QStringLiteral("ppp") << 0 << 1;
    }

    void defaultAndCancelIndexesByTheButtonsAdded()
    {
        QFETCH(QString, buttons);
        QFETCH(int, defaultIndex);
        QFETCH(int, cancelIndex);
        auto* alert = new AlertSheet;
        for (const QChar kind : buttons) {
            if (kind == QLatin1Char('o'))
                alert->addOKButton();
            else if (kind == QLatin1Char('c'))
                alert->addCancelButton();
            else
                alert->addButton(QStringLiteral("Plain"));
        }
        alert->setMessage(QStringLiteral("Message"));
        alert->beginSheetModalForWindow(m_document.get());
        QCOMPARE(alert->defaultButtonIndex(), defaultIndex);
        QCOMPARE(alert->cancelButtonIndex(), cancelIndex);
        QList<QPushButton*> shown = alert->buttons();
        for (int i = 0; i < shown.size(); ++i) {
            const QKeySequence expected = i == defaultIndex ? QKeySequence(Qt::Key_Return)
                : i == cancelIndex                          ? QKeySequence(Qt::Key_Escape)
                                                            : QKeySequence();
            QCOMPARE(appkit::keyEquivalent(shown.at(i)), expected);
        }
        alert->closeSheet();
        QCOMPARE(appkit::attachedSheet(m_document.get()), nullptr);
    }

    void buttonsStandRightToLeft()
    {
        QCOMPARE(AlertSheet::buttonWidth(60), 84);
        QCOMPARE(AlertSheet::buttonWidth(100), 110);
        QCOMPARE(AlertSheet::buttonPositions({84, 84, 110}, 400), (QList<int>{311, 222, 107}));

        auto* alert = new AlertSheet;
        alert->addButton(QStringLiteral("First"));
        alert->addButton(QStringLiteral("A second, rather longer title"));
        alert->beginSheetModalForWindow(m_document.get());
        const QList<QPushButton*> shown = alert->buttons();
        QCOMPARE(shown.size(), 2);
        const int right = alert->messageTextField()->geometry().right() + 1;
        QCOMPARE(shown.at(0)->geometry().right() + 1, right - 5);
        QCOMPARE(shown.at(1)->geometry().right() + 1, shown.at(0)->x() - 5);
        QCOMPARE(shown.at(0)->width(), std::max(84, shown.at(0)->sizeHint().width() + 10));
        alert->closeSheet();
    }

    void eachButtonRunsItsActionAfterTheSheetHasEnded()
    {
        for (int pressed = 0; pressed < 3; ++pressed) {
            auto* alert = new AlertSheet;
            alert->setTag(QStringLiteral("shared handler"));
            QStringList ran;
            bool sheetGoneWhenRun = false;
            const auto record = [&](const QString& name) {
                return [&, name](AlertSheet& sender) {
                    ran << name + QLatin1Char(':') + sender.tag().toString();
                    sheetGoneWhenRun = appkit::attachedSheet(m_document.get()) == nullptr;
                };
            };
            alert->addButton(QStringLiteral("Keep"), record(QStringLiteral("keep")));
            alert->addButton(QStringLiteral("Drop"), std::function<void()>([&] { ran << QStringLiteral("drop"); }));
            alert->addCancelButton(record(QStringLiteral("cancel")));
            alert->beginSheetModalForWindow(m_document.get());
            QVERIFY(isShown(alert));
            alert->buttons().at(pressed)->click();
            const QStringList expected{QStringLiteral("keep:shared handler"), QStringLiteral("drop"), QStringLiteral("cancel:shared handler")};
            QCOMPARE(ran, QStringList{expected.at(pressed)});
            if (pressed != 1)
                QVERIFY(sheetGoneWhenRun);
        }
    }

    void returnAndEscapePressTheirButtons_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("Return") << int(Qt::Key_Return) << QStringLiteral("save");
        QTest::newRow("Enter") << int(Qt::Key_Enter) << QStringLiteral("save");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << QStringLiteral("discard");
    }

    void returnAndEscapePressTheirButtons()
    {
        QFETCH(int, key);
        QFETCH(QString, pressed);
        auto* alert = new AlertSheet;
        QString ran;
        alert->addButton(QStringLiteral("Save"), [&](AlertSheet&) { ran = QStringLiteral("save"); });
        alert->addButton(QStringLiteral("Discard"), [&](AlertSheet&) { ran = QStringLiteral("discard"); });
        alert->beginSheetModalForWindow(m_document.get());
        activate(alert);
        QTest::keyClick(alert->view()->window(), Qt::Key(key));
        QCOMPARE(ran, pressed);
    }

    void aCodeThatNamesNoButtonIsLoggedAndRunsNothing()
    {
        auto* alert = new AlertSheet;
        int runs = 0;
        alert->addButton(QStringLiteral("Only"), [&](AlertSheet&) { ++runs; });
        alert->beginSheetModalForWindow(m_document.get());
        QPointer<AlertSheet> watched = alert;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the return code -1000 names no button of 1; no action runs$")));
        alert->performClose();
        QCOMPARE(runs, 0);
        QVERIFY(DisposeCenter::sharedCenter().isDisposed(alert));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
    }

    void aFailingActionIsLoggedAndTheSheetStillGoes()
    {
        auto* alert = new AlertSheet;
        alert->addButton(QStringLiteral("Fail"), [](AlertSheet&) { throw foundation::Exception(QStringLiteral("no disk")); });
        alert->beginSheetModalForWindow(m_document.get());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("exception: no disk$")));
        alert->buttons().first()->click();
        QVERIFY(DisposeCenter::sharedCenter().isDisposed(alert));
        QVERIFY(!alert->invokeAction({}));
    }

    void theMessageGrowsTheSheet()
    {
        AlertSheet* alert = AlertSheet::beginSheetWithMessage(QStringLiteral("Short."), m_document.get());
        QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("OK")});
        QWidget* window = alert->view()->window();
        const int before = window->height();
        const int viewBefore = alert->view()->height();
        alert->setMessage(QStringLiteral("A first line\nA second line\nA third line"));
        QVERIFY(window->height() > before);
        QCOMPARE(window->height() - before, alert->view()->height() - viewBefore);
        // The buttons stay in the bar along the bottom.
        QCOMPARE(alert->buttonContainer()->window(), window);
        QCOMPARE(alert->buttonContainer()->mapTo(window, QPoint(0, alert->buttonContainer()->height())).y(), window->height());
        QVERIFY(!alert->checkBoxButton()->isVisible());
        alert->buttons().first()->click();
    }

    void aDeleteWarningAsksBeforeItDeletes()
    {
        auto* warning = new DeleteWarningSheet;
        warning->setMessageTitle(QStringLiteral("Delete the 3 selected mails?"));
        int deletions = 0;
        warning->beginSheetModalForWindow(m_document.get(), [&](AlertSheet& sender) {
            QCOMPARE(&sender, warning);
            ++deletions;
        });
        QCOMPARE(warning->buttonTitles(), (QStringList{QStringLiteral("Delete"), QStringLiteral("Cancel")}));
        QCOMPARE(warning->defaultButtonIndex(), 0);
        QCOMPARE(warning->cancelButtonIndex(), 1);
        QCOMPARE(warning->messageTextField()->text(), QStringLiteral("Delete the 3 selected mails?"));
        QCOMPARE(warning->effectiveGroup(), QStringLiteral("Other"));
        buttonTitled(warning, QStringLiteral("Cancel"))->click();
        QCOMPARE(deletions, 0);

        auto* confirmed = new DeleteWarningSheet;
        confirmed->beginSheetModalForWindow(m_document.get(), [&](AlertSheet&) { ++deletions; });
        QVERIFY(confirmed->message().startsWith(QStringLiteral("Do you really want to delete")));
        buttonTitled(confirmed, QStringLiteral("Delete"))->click();
        QCOMPARE(deletions, 1);

        auto* withoutAction = new DeleteWarningSheet;
        withoutAction->beginSheetModalForWindow(m_document.get(), {});
        QCOMPARE(withoutAction->buttonTitles(), QStringList{QStringLiteral("Cancel")});
        withoutAction->buttons().first()->click();
    }

    void aGroupWhoseWarningIsOffDeletesAtOnce()
    {
        ConfigurationNode warnings(DeleteWarningSheet::warningsNodeKey);
        warnings.setValue(true, QStringLiteral("Websites"));
        auto* warning = new DeleteWarningSheet;
        warning->setGroup(QStringLiteral("Websites"));
        QPointer<DeleteWarningSheet> watched = warning;
        int deletions = 0;
        warning->beginSheetModalForWindow(m_document.get(), [&](AlertSheet&) { ++deletions; });
        QCOMPARE(deletions, 1);
        QCOMPARE(appkit::attachedSheet(m_document.get()), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);

        // Other groups still ask.
        auto* other = new DeleteWarningSheet;
        other->beginSheetModalForWindow(m_document.get(), [&](AlertSheet&) { ++deletions; });
        QVERIFY(appkit::attachedSheet(m_document.get()));
        other->closeSheet();
        QCOMPARE(deletions, 1);
        warnings.dispose();
    }

    void aProgressSheetRunsUntilDisposed()
    {
        auto controller = std::unique_ptr<ProgressSheetController>(ProgressSheetController::startedProgressSheet(QStringLiteral("Deleting 12 mails"), m_document.get()));
        QVERIFY(controller->isStarted());
        QCOMPARE(appkit::attachedSheet(m_document.get()), controller->window());
        QCOMPARE(controller->title(), QStringLiteral("Deleting 12 mails"));
        controller->setProgressValue(0.25f);
        QCOMPARE(controller->progressIndicator()->value(), ProgressSheetController::barMaximum / 4);
        controller->setProgressValue(1.5f);
        QCOMPARE(controller->progressIndicator()->value(), ProgressSheetController::barMaximum);

        // A longer description makes the sheet taller.
        const int before = controller->window()->height();
        controller->setTitle(QStringLiteral("Deleting\n12 mails\nand their files"));
        QVERIFY(controller->window()->height() > before);

        appkit::Window* window = controller->window();
        DisposeCenter::sharedCenter().dispose(controller.get());
        QVERIFY(!controller->isStarted());
        QVERIFY(!window->isVisible());
        QCOMPARE(appkit::attachedSheet(m_document.get()), nullptr);
        DisposeCenter::sharedCenter().dispose(controller.get());
        QVERIFY(!controller->isStarted());
    }
};

LORVENDALE_TEST_MAIN(AlertSheetTest)
#include "tst_alertsheet.moc"
