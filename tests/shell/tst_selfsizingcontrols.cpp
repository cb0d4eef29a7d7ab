#include "support/TestEnvironment.h"

#include "MacOS/shell/controls/AutoArrangeSegmentedControl.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/controls/AutoWidthTextField.h"
#include "MacOS/shell/controls/NotAcceptingEscapeDatePicker.h"

#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// A parent that notes the keys that reach it.
class KeyCatcher : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

int lineHeight(const QWidget& widget)
{
    return QFontMetrics(widget.font()).lineSpacing();
}

} // namespace

class SelfSizingControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonsAreTheirTitlePlusPaddingButNeverBelowTheMinimum_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<float>("padding");
        QTest::newRow("short title") << QStringLiteral("OK") << 20.0f;
        QTest::newRow("long title") << QStringLiteral("Delete all selected entries") << 20.0f;
        QTest::newRow("long title, small padding") << QStringLiteral("Delete all selected entries") << 10.0f;
        QTest::newRow("mnemonic") << QStringLiteral("&Remove everything now") << 20.0f;
    }

    void buttonsAreTheirTitlePlusPaddingButNeverBelowTheMinimum()
    {
        QFETCH(QString, title);
        QFETCH(float, padding);
        QWidget container;
        auto* button = new AutoWidthButton(&container, QRect(10, 10, 84, 30));
        button->setPadding(padding);
        button->setTitle(title);
        const int expected = int(std::lround(std::max(84.0f, button->titleWidth() + 2 * padding)));
        QCOMPARE(button->width(), expected);
        QCOMPARE(button->widthChange(), float(expected) - 84.0f);
    }

    void aButtonsInitialWidthCanBeItsMinimum()
    {
        QWidget container;
        auto* button = new AutoWidthButton(&container, QRect(10, 10, 120, 30));
        QCOMPARE(button->width(), 84);
        button->setInitialWidthIsMinimumWidth(true);
        QCOMPARE(button->width(), 120);
        button->setTitle(QStringLiteral("OK"));
        QCOMPARE(button->width(), 120);
    }

    void aButtonPinnedRightKeepsItsRightEdgeAndPassesTheChangeOn()
    {
        QWidget container;
        container.resize(300, 50);
        auto* button = new AutoWidthButton(&container, QRect(200, 10, 84, 30));
        appkit::setAutoresizingMask(button, appkit::Autoresizing::FlexibleLeftMargin);
        button->setResizeSuperView(true);
        QSignalSpy spy(button, &AutoWidthButton::widthChangeChanged);
        button->setTitle(QStringLiteral("A title that needs far more room"));
        QCOMPARE(button->geometry().right(), 283);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(container.width(), 300 + button->width() - 84);
        // The same title again moves nothing.
        button->setTitle(QStringLiteral("A title that needs far more room"));
        QCOMPARE(container.width(), 300 + button->width() - 84);
        QCOMPARE(spy.count(), 1);
    }

    void theSameTextTwiceGrowsTheSuperviewOnce()
    {
        QWidget container;
        container.resize(200, 100);
        auto* field = new AutoHeightTextField(&container, QRect(10, 10, 180, lineHeight(container)));
        appkit::setAutoresizingMask(field, appkit::Autoresizing::FlexibleBottomMargin);
        field->setResizeSuperView(true);
        const QString text = QStringLiteral("one\ntwo\nthree");
        field->setStringValue(text);
        const int grown = container.height();
        QVERIFY(grown > 100);
        field->setStringValue(text);
        QCOMPARE(container.height(), grown);
        QCOMPARE(container.height() - 100, field->height() - int(field->initialHeight()));
    }

    void aHeightFieldGrowsAndShrinksItsWindowByTheSameAmount()
    {
        appkit::Window window;
        window.resize(300, 120);
        auto* content = new QWidget;
        window.setContentView(content);
        auto* field = new AutoHeightTextField(content, QRect(20, 20, 260, lineHeight(*content) + 2));
        appkit::setAutoresizingMask(field, appkit::Autoresizing::FlexibleBottomMargin);
        field->setStringValue(QStringLiteral("one line"));
        field->setResizeWindow(true);
        const int top = field->y();
        const int oneLineField = field->height();
        const int oneLineWindow = window.height();

        field->setStringValue(QStringLiteral("one\ntwo\nthree"));
        const int growth = field->height() - oneLineField;
        QVERIFY(growth >= 2 * lineHeight(*field) - 2);
        QCOMPARE(window.height(), oneLineWindow + growth);
        QCOMPARE(field->y(), top);

        field->setStringValue(QStringLiteral("one line"));
        QCOMPARE(field->height(), oneLineField);
        QCOMPARE(window.height(), oneLineWindow);
    }

    void aFieldPinnedToTheTopKeepsItsTopOthersTheirBottom_data()
    {
        QTest::addColumn<bool>("pinnedToTop");
        QTest::newRow("pinned to the top") << true;
        QTest::newRow("pinned to the bottom") << false;
    }

    void aFieldPinnedToTheTopKeepsItsTopOthersTheirBottom()
    {
        QFETCH(bool, pinnedToTop);
        QWidget container;
        container.resize(300, 300);
        auto* field = new AutoHeightTextField(&container, QRect(10, 100, 200, 20));
        if (pinnedToTop)
            appkit::setAutoresizingMask(field, appkit::Autoresizing::FlexibleBottomMargin);
        field->setStringValue(QStringLiteral("a"));
        const QRect before = field->geometry();
        field->setStringValue(QStringLiteral("a\nb\nc\nd"));
        const QRect after = field->geometry();
        QVERIFY(after.height() > before.height());
        if (pinnedToTop)
            QCOMPARE(after.top(), before.top());
        else
            QCOMPARE(after.bottom(), before.bottom());
    }

    void aHeightFieldRemeasuresWhenItsWidthChanges()
    {
        QWidget container;
        container.resize(600, 400);
        auto* field = new AutoHeightTextField(&container, QRect(0, 0, 500, 20));
        appkit::setAutoresizingMask(field, appkit::Autoresizing::FlexibleBottomMargin);
        field->setStringValue(QStringLiteral("Words that wrap onto more lines once the field becomes narrow enough to need it."));
        const int wide = field->height();
        appkit::setFrameSize(field, QSize(120, field->height()));
        QVERIFY(field->height() > wide);
        field->setInitialHeightIsMinimumHeight(true);
        field->setStringValue(QString());
        QCOMPARE(field->height(), 20);
    }

    void aWidthFieldFollowsItsTextOnOneLine()
    {
        QWidget container;
        container.resize(300, 50);
        auto* field = new AutoWidthTextField(&container, QRect(100, 10, 50, 20));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int right = field->geometry().right();
        field->setResizeSuperView(true);
        QSignalSpy spy(field, &AutoWidthTextField::widthChangeChanged);
        field->setStringValue(QStringLiteral("A much longer label than before"));
        QCOMPARE(field->width(), field->sizeHint().width() + 1);
        QCOMPARE(field->geometry().right(), right);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(field->widthChange(), float(field->width() - 50));
        QCOMPARE(container.width(), 300 + field->width() - 50);

        field->setInitialWidthIsMinimumWidth(true);
        field->setStringValue(QStringLiteral("x"));
        QCOMPARE(field->width(), 50);
        QCOMPARE(field->geometry().right(), right);
        QCOMPARE(container.width(), 300);
    }

    void segmentsShareTheControlsWidth()
    {
        AutoArrangeSegmentedControl control;
        control.setSegmentCount(3);
        appkit::setFrame(&control, QRect(0, 0, 304, 24));
        for (int segment = 0; segment < 3; ++segment)
            QCOMPARE(control.widthForSegment(segment), 99.0f);
        appkit::setFrame(&control, QRect(0, 0, 404, 24));
        QCOMPARE(control.widthForSegment(0), (404.0f - 4 - 3) / 3);
        AutoArrangeSegmentedControl empty;
        empty.arrangeSegments();
        QCOMPARE(empty.segmentCount(), 0);
    }

    void datePickersLetEscapeThrough()
    {
        KeyCatcher sheet;
        auto* picker = new EnterDateSheetNotAcceptingAscapeDatePicker(&sheet);
        picker->setDate(QDate(2024, 5, 10));
        picker->setCurrentSection(QDateTimeEdit::DaySection);
        sheet.show();
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_Escape);
        QCOMPARE(sheet.keys, (QList<int>{Qt::Key_Escape}));
        QTest::keyClick(picker, Qt::Key_Up);
        QCOMPARE(picker->date(), QDate(2024, 5, 11));
        QCOMPARE(sheet.keys.size(), 1);

        KeyCatcher other;
        auto* diagramPicker = new NewDiagramWindowNotAcceptingEscapeDatePicker(&other);
        QTest::keyClick(diagramPicker, Qt::Key_Escape);
        QCOMPARE(other.keys, (QList<int>{Qt::Key_Escape}));
    }

    // A date typed as it is written lands in its sections, whether or not a full section moved
    // on by itself before the separator came.
    void datesAreTypedAsWritten_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        // Clicked into the day instead of finding it chosen as the sheet opens.
        QTest::addColumn<bool>("clicked");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("month name, blanks") << QStringLiteral("d MMM yyyy") << QStringLiteral("14 Mar 2015") << false << QDate(2015, 3, 14);
        QTest::newRow("month name, nothing between") << QStringLiteral("d MMM yyyy") << QStringLiteral("14Mar2015") << false << QDate(2015, 3, 14);
        QTest::newRow("numbers, dots") << QStringLiteral("dd.MM.yyyy") << QStringLiteral("14.03.2015") << false << QDate(2015, 3, 14);
        QTest::newRow("numbers, slashes, short day") << QStringLiteral("d/M/yyyy") << QStringLiteral("14/3/2015") << false << QDate(2015, 3, 14);
        QTest::newRow("clicked, month name") << QStringLiteral("d MMM yyyy") << QStringLiteral("14 Mar 2015") << true << QDate(2015, 3, 14);
        QTest::newRow("clicked, one digit day") << QStringLiteral("d MMM yyyy") << QStringLiteral("1 Mar 2015") << true << QDate(2015, 3, 1);
        QTest::newRow("clicked, numbers, dots") << QStringLiteral("dd.MM.yyyy") << QStringLiteral("14.03.2015") << true << QDate(2015, 3, 14);
    }
    void datesAreTypedAsWritten()
    {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(bool, clicked);
        EnterDateSheetNotAcceptingAscapeDatePicker picker;
        picker.setDisplayFormat(format);
        picker.setDate(QDate(2026, 12, 19));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.setFocus();
        if (clicked) {
            // Between the two digits of the day, where a bare cursor would refuse a third one.
            auto* editor = picker.findChild<QLineEdit*>();
            QVERIFY(editor);
            const QPoint between(2 + editor->fontMetrics().horizontalAdvance(editor->text().left(1)), editor->height() / 2);
            QTest::mouseClick(editor, Qt::LeftButton, {}, between);
            QCOMPARE(picker.currentSection(), QDateTimeEdit::DaySection);
        } else {
            // As the sheet opens: the day chosen, ready to be typed over.
            picker.setSelectedSection(QDateTimeEdit::DaySection);
        }
        QTest::keyClicks(&picker, typed);
        QTEST(picker.date(), "expected");
    }
};

LORVENDALE_TEST_MAIN(SelfSizingControlsTest)
#include "tst_selfsizingcontrols.moc"
