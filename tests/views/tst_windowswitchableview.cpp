#include "support/TestEnvironment.h"

#include "MacOS/shell/views/WindowSwitchableView.h"
#include "platform/foundation/Exception.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QWidgetAction>
#include <QtTest>

#include <memory>

namespace {

// Counts the switches and, when told, fails in them.
class CountingView final : public WindowSwitchableView {
public:
    using WindowSwitchableView::WindowSwitchableView;

    QString description() const override { return QStringLiteral("CountingView"); }

    void showOnWindow() override
    {
        ++shows;
        if (showsSeenOutside)
            ++*showsSeenOutside;
        if (failShow)
            throw foundation::Exception(QStringLiteral("show failed"));
    }
    void hideFromWindow() override
    {
        ++hides;
        if (failHide)
            throw foundation::Exception(QStringLiteral("hide failed"));
    }

    int shows = 0;
    int hides = 0;
    bool failShow = false;
    bool failHide = false;
    // Counted beyond the view's life.
    int* showsSeenOutside = nullptr;
};

// Lets every switch that was scheduled run.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class WindowSwitchableViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowShowsOnceAndHidesOnClose()
    {
        QWidget window;
        auto* left = new QWidget(&window);
        auto* right = new QWidget(&window);
        auto* view = new CountingView(left);
        window.show();
        QCOMPARE(view->shows, 0); // deferred to a later turn
        settle();
        QCOMPARE(view->shows, 1);
        QVERIFY(view->isShown());

        // Moving between views of the same window is no new arrival.
        view->setParent(right);
        view->show();
        settle();
        QCOMPARE(view->shows, 1);
        QCOMPARE(view->hides, 0);

        // Hiding the view by itself stops nothing; only the window's closing does.
        view->hide();
        settle();
        QCOMPARE(view->hides, 0);
        view->show();

        window.close();
        settle();
        QCOMPARE(view->hides, 1);
        QVERIFY(!view->isShown());
        window.close();
        settle();
        QCOMPARE(view->hides, 1);

        // Shown again when its window comes back.
        window.show();
        settle();
        QCOMPARE(view->shows, 2);
    }

    void menuOpensAndClosesEachTime()
    {
        QMenu menu;
        auto* view = new CountingView();
        view->setFixedSize(120, 80);
        auto* action = new QWidgetAction(&menu);
        action->setDefaultWidget(view);
        menu.addAction(action);
        for (int round = 1; round <= 2; ++round) {
            menu.popup(QPoint(10, 10));
            QVERIFY(menu.isVisible());
            settle();
            QCOMPARE(view->shows, round);
            menu.hide();
            settle();
            QCOMPARE(view->hides, round);
        }
    }

    void sheetEndingHides()
    {
        QWidget window;
        window.show();
        QDialog sheet(&window);
        sheet.setWindowModality(Qt::WindowModal);
        auto* view = new CountingView(&sheet);
        sheet.open();
        settle();
        QCOMPARE(view->shows, 1);
        sheet.accept();
        settle();
        QCOMPARE(view->hides, 1);
        QVERIFY(window.isVisible());
    }

    void movingToAnotherWindowKeepsItShown()
    {
        QWidget first;
        QWidget second;
        auto* view = new CountingView(&first);
        first.show();
        second.show();
        settle();
        view->setParent(&second);
        view->show();
        settle();
        QCOMPARE(view->shows, 1);
        first.close();
        settle();
        QCOMPARE(view->hides, 0);
        second.close();
        settle();
        QCOMPARE(view->hides, 1);
    }

    void failingSwitchesAreLoggedAndKeepTheMark()
    {
        QWidget window;
        auto* view = new CountingView(&window);
        view->failShow = true;
        view->failHide = true;
        QTest::ignoreMessage(QtWarningMsg, "CountingView: error calling 'showOnWindow': show failed");
        window.show();
        settle();
        QVERIFY(view->isShown());
        QTest::ignoreMessage(QtWarningMsg, "CountingView: error calling 'hideFromWindow': hide failed");
        window.close();
        settle();
        QCOMPARE(view->hides, 1);
        QVERIFY(!view->isShown());
    }

    void disposedViewIsNoLongerTold()
    {
        QWidget window;
        auto* view = new CountingView(&window);
        window.show();
        settle();
        view->dispose();
        window.close();
        settle();
        QCOMPARE(view->hides, 0);
    }

    void viewGoneBeforeItsSwitchRuns()
    {
        auto window = std::make_unique<QWidget>();
        const QPointer<CountingView> view = new CountingView(window.get());
        int shows = 0;
        view->showsSeenOutside = &shows;
        window->show();
        window.reset();
        QVERIFY(view.isNull());
        settle();
        QCOMPARE(shows, 0);
    }
};

LORVENDALE_TEST_MAIN(WindowSwitchableViewTest)
#include "tst_windowswitchableview.moc"
