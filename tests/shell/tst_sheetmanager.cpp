#include "support/TestEnvironment.h"

#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/SheetBar.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "MacOS/shell/sheets/SheetTitleView.h"
#include "MacOS/shell/sheets/SheetViewController.h"
#include "MacOS/shell/sheets/SheetWindowController.h"

#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/Exception.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QtTest>

namespace {

class TestSheet : public SheetViewController {
public:
    explicit TestSheet(bool withBar = true)
        : m_withBar(withBar)
    {
    }
    int disposals = 0;
    QPointer<QWidget> bar;

    void dispose() override
    {
        ++disposals;
        SheetViewController::dispose();
    }

protected:
    QWidget* loadView() override
    {
        auto* view = new QWidget;
        view->resize(300, 120);
        if (m_withBar) {
            bar = new QWidget;
            bar->resize(300, 40);
            setBarView(bar);
        }
        return view;
    }

private:
    bool m_withBar;
};

struct Ending {
    QPointer<SheetViewController> sheet;
    int code = 0;
    void* context = nullptr;
};

appkit::Window* frameWindowOf(SheetViewController* sheet)
{
    return qobject_cast<appkit::Window*>(sheet->view()->window());
}

} // namespace

class SheetManagerTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<appkit::Window> m_document;
    int m_refusedItems = 0;

private Q_SLOTS:
    void init()
    {
        m_document = std::make_unique<appkit::Window>();
        m_document->resize(800, 600);
        m_document->show();
        m_document->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_document.get()));
    }

    void cleanup()
    {
        QCOMPARE(SheetManager::currentSheetManager().openSheetCount(), m_refusedItems);
        m_document.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void theDelegateHearsOfTheVerySheetAndThenItIsDisposed()
    {
        auto* sheet = new TestSheet;
        QList<Ending> endings;
        int context = 7;
        int disposalsDuringCallback = -1;
        SheetManager::currentSheetManager().beginSheet(sheet, m_document.get(), [&](SheetViewController* ended, int code, void* info) {
            endings.append({ended, code, info});
            disposalsDuringCallback = sheet->disposals;
        }, &context);
        QCOMPARE(SheetManager::currentSheetManager().openSheetCount(), 1);
        appkit::Window* frame = frameWindowOf(sheet);
        QVERIFY(frame->isVisible());
        QCOMPARE(appkit::attachedSheet(m_document.get()), frame);
        QPointer<QWidget> bar = sheet->bar;

        sheet->closeSheet(42);
        QCOMPARE(endings.size(), 1);
        QCOMPARE(endings.first().sheet.data(), sheet);
        QCOMPARE(endings.first().code, 42);
        QCOMPARE(endings.first().context, &context);
        QCOMPARE(disposalsDuringCallback, 0);
        QCOMPARE(sheet->disposals, 1);
        QVERIFY(DisposeCenter::sharedCenter().isDisposed(bar));
        QVERIFY(!frame->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(endings.first().sheet.isNull());
    }

    void aSheetWithoutWindowGoesOntoTheActiveWindow()
    {
        auto* sheet = new TestSheet;
        SheetManager::currentSheetManager().beginSheet(sheet, nullptr);
        QCOMPARE(appkit::attachedSheet(m_document.get()), frameWindowOf(sheet));
        sheet->performClose();
        QCOMPARE(appkit::attachedSheet(m_document.get()), nullptr);
    }

    void theFrameWrapsTheSheetAndFollowsItWithItsTopFixed()
    {
        auto* sheet = new TestSheet(false);
        SheetManager::currentSheetManager().beginSheet(sheet, m_document.get());
        appkit::Window* frame = frameWindowOf(sheet);
        auto* controller = qobject_cast<SheetWindowController*>(sheet->parent());
        QVERIFY(controller);
        QCOMPARE(frame->width(), 300);
        QCOMPARE(controller->contentViewContainer()->size(), QSize(300, 120));
        QCOMPARE(controller->barViewContainer()->contentView(), nullptr);
        QCOMPARE(controller->barViewContainer()->width(), 300);
        const QRect before = frame->geometry();

        appkit::setFrameSize(sheet->view(), QSize(300, 150));
        const QRect after = frame->geometry();
        QCOMPARE(after.top(), before.top());
        QCOMPARE(after.height(), before.height() + 30);
        // The bar stays along the bottom.
        QCOMPARE(controller->barViewContainer()->geometry().bottom(), after.height() - 1);
        sheet->closeSheet();
    }

    void theTitleIsFixedWhenTheFrameIsBuilt()
    {
        auto* untitled = new TestSheet;
        SheetManager::currentSheetManager().beginSheet(untitled, m_document.get());
        auto* controller = qobject_cast<SheetWindowController*>(untitled->parent());
        QCOMPARE(controller->titleView()->title(), QStringLiteral("Lorvendale"));
        untitled->setTitle(QStringLiteral("Later"));
        QCOMPARE(controller->titleView()->title(), QStringLiteral("Lorvendale"));

        const QImage picture = frameWindowOf(untitled)->grab().toImage();
        const QColor top = picture.pixelColor(3, 3);
        const QColor bottom = picture.pixelColor(3, SheetTitleView::height - 3);
        QVERIFY(top.blue() > top.red());
        QVERIFY(top.lightness() > bottom.lightness());
        untitled->closeSheet();

        auto* titled = new TestSheet;
        titled->setTitle(QStringLiteral("Rename Topic"));
        SheetManager::currentSheetManager().beginSheet(titled, m_document.get());
        QCOMPARE(qobject_cast<SheetWindowController*>(titled->parent())->titleView()->title(), QStringLiteral("Rename Topic"));
        titled->closeSheet();
    }

    void sheetsOnOneWindowRunOneAfterTheOther()
    {
        auto* first = new TestSheet;
        auto* second = new TestSheet;
        QStringList ended;
        SheetManager& manager = SheetManager::currentSheetManager();
        manager.beginSheet(first, m_document.get(), [&](SheetViewController*, int code, void*) { ended << QStringLiteral("first %1").arg(code); });
        manager.beginSheet(second, m_document.get(), [&](SheetViewController*, int code, void*) { ended << QStringLiteral("second %1").arg(code); });
        QCOMPARE(manager.openSheetCount(), 1);
        QCOMPARE(manager.waitingSheetCount(), 1);
        QVERIFY(frameWindowOf(first)->isVisible());
        QVERIFY(!frameWindowOf(second)->isVisible());

        first->closeSheet(1);
        QVERIFY(frameWindowOf(second)->isVisible());
        QCOMPARE(manager.openSheetCount(), 1);
        second->closeSheet(2);
        QCOMPARE(ended, (QStringList{QStringLiteral("first 1"), QStringLiteral("second 2")}));
    }

    void nestedSheetsEndingInTheWrongOrderAreRefused()
    {
        auto* outer = new TestSheet;
        auto* inner = new TestSheet;
        int endings = 0;
        SheetManager& manager = SheetManager::currentSheetManager();
        manager.beginSheet(outer, m_document.get(), [&](SheetViewController*, int, void*) { ++endings; });
        manager.beginSheet(inner, frameWindowOf(outer), [&](SheetViewController*, int, void*) { ++endings; });
        QCOMPARE(manager.openSheetCount(), 2);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid item$")));
        outer->closeSheet(1);
        QCOMPARE(endings, 0);
        QCOMPARE(outer->disposals, 0);
        QCOMPARE(manager.openSheetCount(), 2);

        inner->closeSheet(1);
        QCOMPARE(endings, 1);
        QCOMPARE(inner->disposals, 1);
        // The outer item stays open: its end was refused.
        QCOMPARE(manager.openSheetCount(), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid item$")));
        manager.sheetWindowDidEnd(nullptr, 0);
        QCOMPARE(manager.openSheetCount(), 1);
        m_refusedItems = 1;
    }

    void aSheetWhoseWindowIsClosedEndsAndLeavesTheStack_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }

    // The closed window's sheet is not the innermost one: a sheet of another window came later.
    void aSheetWhoseWindowIsClosedEndsAndLeavesTheStack()
    {
        QFETCH(bool, destroyed);
        auto document = std::make_unique<appkit::Window>();
        document->show();
        auto* sheet = new TestSheet;
        auto* later = new TestSheet;
        QList<Ending> endings;
        SheetManager& manager = SheetManager::currentSheetManager();
        const int before = manager.openSheetCount();
        manager.beginSheet(sheet, document.get(), [&](SheetViewController* ended, int code, void* info) { endings.append({ended, code, info}); });
        manager.beginSheet(later, m_document.get(), [&](SheetViewController* ended, int code, void* info) { endings.append({ended, code, info}); });
        QCOMPARE(manager.openSheetCount(), before + 2);

        if (destroyed)
            document.reset();
        else
            QVERIFY(document->close());
        QCOMPARE(endings.size(), 1);
        QCOMPARE(endings.first().sheet.data(), sheet);
        QCOMPARE(endings.first().code, appkit::ModalResponseStop);
        QCOMPARE(sheet->disposals, 1);
        QCOMPARE(manager.openSheetCount(), before + 1);

        later->closeSheet(5);
        QCOMPARE(endings.size(), 2);
        QCOMPARE(endings.last().code, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void eachThreadHasItsOwnManager()
    {
        SheetManager* main = &SheetManager::currentSheetManager();
        QCOMPARE(&SheetManager::currentSheetManager(), main);
        SheetManager* other = nullptr;
        std::unique_ptr<QThread> thread(QThread::create([&] { other = &SheetManager::currentSheetManager(); }));
        thread->start();
        QVERIFY(thread->wait(5000));
        QVERIFY(other);
        QVERIFY(other != main);
    }

    void theIconIsScaledDownToFitTheTitle_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QSizeF>("shown");
        // The title view is 32 high: icons fit a square of 32 / 1.3.
        const double side = 32 / 1.3;
        QTest::newRow("small icons keep their size") << QSizeF(16, 16) << QSizeF(16, 16);
        QTest::newRow("large square") << QSizeF(128, 128) << QSizeF(side, side);
        QTest::newRow("wide") << QSizeF(100, 50) << QSizeF(side, side / 2);
        QTest::newRow("tall") << QSizeF(20, 40) << QSizeF(side / 2, side);
    }

    void theIconIsScaledDownToFitTheTitle()
    {
        QFETCH(QSizeF, image);
        QFETCH(QSizeF, shown);
        const QSizeF size = SheetTitleView::iconSize(image, SheetTitleView::height);
        QCOMPARE(size.width(), shown.width());
        QCOMPARE(size.height(), shown.height());
    }

    void anExceptionInTheCallBackIsLoggedAndTheFrameStillGoes()
    {
        auto* sheet = new TestSheet;
        SheetManager::currentSheetManager().beginSheet(sheet, m_document.get(), [](SheetViewController*, int, void*) {
            throw foundation::Exception(QStringLiteral("callback failed"));
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("exception: callback failed$")));
        sheet->closeSheet(0);
        QCOMPARE(sheet->disposals, 1);
    }
};

LORVENDALE_TEST_MAIN(SheetManagerTest)
#include "tst_sheetmanager.moc"
