#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"

#include "MacOS/shell/bars/ButtonBarView.h"
#include "MacOS/shell/bars/SegmentedButtonView.h"
#include "platform/foundation/Exception.h"

#include <QApplication>
#include <QMenu>
#include <QtTest>

namespace {

QImage square(int size, const QColor& colour)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}


} // namespace

class ButtonBarTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ButtonBarView> m_bar;
    QList<ButtonBarItem*> m_items;
    QList<int> m_fired;

    // Three buttons of 16-point images, with all borders, shrinking to fit.
    void makeBar()
    {
        m_bar = std::make_unique<ButtonBarView>();
        m_bar->resize(200, 23);
        m_items.clear();
        m_fired.clear();
        for (int i = 0; i < 3; ++i) {
            auto* item = new ButtonBarItem;
            item->setImage(square(16, Qt::black));
            item->setToolTip(QStringLiteral("button %1").arg(i));
            item->setAction([this, i] { m_fired.append(i); });
            m_bar->addButton(item);
            m_items.append(item);
        }
        m_bar->setDrawLeftBorder(true);
        m_bar->setDrawRightBorder(true);
        m_bar->setDrawBottomBorder(true);
        m_bar->setAutoWidth(true);
        m_bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_bar.get()));
    }

private Q_SLOTS:
    void cleanup() { m_bar.reset(); }

    void laysOutButtonsAndShrinksToThem()
    {
        makeBar();
        QCOMPARE(m_bar->backgroundFrame(), QRectF(1, 0, 108, 22));
        QCOMPARE(m_items.at(0)->frame(), QRectF(1, 0, 36, 22));
        QCOMPARE(m_items.at(1)->frame(), QRectF(37, 0, 36, 22));
        QCOMPARE(m_items.at(2)->frame(), QRectF(73, 0, 36, 22));
        QCOMPARE(m_bar->width(), 110);
        QCOMPARE(m_bar->defaultHeight(), 23);
        QCOMPARE(m_items.at(0)->imageSize(), QSizeF(16, 16));
        // Never wider by itself.
        m_bar->removeButtonAtIndex(2);
        QCOMPARE(m_bar->width(), 74);
        m_bar->addButton(new ButtonBarItem);
        QCOMPARE(m_bar->items().last()->frame(), QRectF(73, 0, 20, 22));
        QCOMPARE(m_bar->width(), 74);
    }

    void releasesFireOnlyOverThePressedButton()
    {
        makeBar();
        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonPress, QPointF(50, 10));
        QVERIFY(m_bar->isPushingButton());
        QCOMPARE(m_bar->indexMouseDown(), 1);
        testsupport::sendMouse(m_bar.get(), QEvent::MouseMove, QPointF(90, 10));
        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonRelease, QPointF(90, 10));
        QVERIFY(m_fired.isEmpty());
        QVERIFY(!m_bar->isPushingButton());

        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonPress, QPointF(50, 10));
        testsupport::sendMouse(m_bar.get(), QEvent::MouseMove, QPointF(90, 10));
        testsupport::sendMouse(m_bar.get(), QEvent::MouseMove, QPointF(55, 10));
        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonRelease, QPointF(55, 10));
        QCOMPARE(m_fired, QList<int>{1});
    }

    void aMenuButtonFiresAtThePressAndPopsUp()
    {
        makeBar();
        QMenu menu;
        menu.addAction(QStringLiteral("Add"));
        m_items.at(0)->setMenu(&menu);
        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonPress, QPointF(10, 10));
        QCOMPARE(m_fired, QList<int>{0});
        QTRY_VERIFY(menu.isVisible());
        QVERIFY(m_bar->isPushingButton());
        menu.hide();
        QVERIFY(!m_bar->isPushingButton());
        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonRelease, QPointF(10, 10));
        QCOMPARE(m_fired, QList<int>{0});
    }

    void disabledButtonsAreFaintAndDead()
    {
        makeBar();
        const QPoint middle = m_items.at(2)->frame().center().toPoint();
        QCOMPARE(m_bar->grab().toImage().pixelColor(middle), QColor(Qt::black));
        m_items.at(2)->setEnabled(false);
        const QColor faint = m_bar->grab().toImage().pixelColor(middle);
        QVERIFY2(faint.lightness() > 60 && faint.lightness() < 200, qPrintable(faint.name()));
        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonPress, QPointF(middle));
        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonRelease, QPointF(middle));
        QVERIFY(m_fired.isEmpty());
        QVERIFY(!m_bar->isPushingButton());
    }

    void aFailingActionIsLoggedAndTheBarGoesOn()
    {
        makeBar();
        m_items.at(0)->setAction([] { throw foundation::Exception(QStringLiteral("broken")); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("error performing action on target .*: broken")));
        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonPress, QPointF(10, 10));
        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonRelease, QPointF(10, 10));
        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonPress, QPointF(50, 10));
        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonRelease, QPointF(50, 10));
        QCOMPARE(m_fired, QList<int>{1});

        // A target that is gone takes its action with it.
        auto target = std::make_unique<QObject>();
        m_items.at(2)->setTarget(target.get());
        target.reset();
        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonPress, QPointF(80, 10));
        testsupport::sendMouse(m_bar.get(), QEvent::MouseButtonRelease, QPointF(80, 10));
        QCOMPARE(m_fired, QList<int>{1});
    }

    void footerAndSegmentedBarsDraw()
    {
        BottomBarView footer;
        footer.resize(100, 20);
        const QImage picture = footer.grab().toImage();
        QCOMPARE(picture.pixelColor(50, 0), QColor(111, 111, 111));
        QCOMPARE(picture.pixelColor(50, 1), QColor(218, 218, 218));
        QVERIFY(picture.pixelColor(50, 18).lightness() < picture.pixelColor(50, 3).lightness());

        SegmentedButtonView segments;
        segments.setSegmentCount(2);
        segments.resize(120, 24);
        QVERIFY(!segments.grab().isNull());
    }
};

LORVENDALE_TEST_MAIN(ButtonBarTest)
#include "tst_buttonbar.moc"
