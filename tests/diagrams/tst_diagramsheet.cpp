#include "StubDiagrams.h"

#include "model/DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "MacOS/diagrams/DiagramNotifications.h"
#include "MacOS/diagrams/page/DiagramViewController.h"
#include "MacOS/diagrams/sheet/NewDiagramSheetController.h"

#include "Core/model/Diagram.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/Context.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using diarytest::utc;
using namespace diagramtest;

namespace {

void expectLogLine(const QRegularExpression& message)
{
    QTest::ignoreMessage(QtWarningMsg, message);
}

QList<qint64> tags(const QList<int>& codes)
{
    return QList<qint64>(codes.cbegin(), codes.cend());
}

// The tags of the enabled items, in menu order.
QList<qint64> enabledTags(const appkit::PopUpButton& popup)
{
    QList<qint64> enabled;
    for (int index = 0; index < popup.count(); ++index) {
        if (popup.isItemEnabled(index))
            enabled.append(popup.tagOfItem(index));
    }
    return enabled;
}

} // namespace

class DiagramSheetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<appkit::Window> m_document;
    QPointer<NewDiagramSheetController> m_sheet;
    // What the sheet's caller heard when it ended.
    bool m_ended = false;
    Diagram* m_endedDiagram = nullptr;
    int m_returnCode = 0;
    // Each "DiagramChanged" posted, by its diagram.
    QList<const void*> m_changes;

    NewDiagramSheetController* openSheet(Diagram* edited = nullptr)
    {
        m_sheet = NewDiagramSheetController::beginSheet(m_fixture->diary(), edited, m_document.get(), [this](Diagram* diagram, int returnCode) {
            m_ended = true;
            m_endedDiagram = diagram;
            m_returnCode = returnCode;
        });
        return m_sheet;
    }

    // The user's choice of an item of a pop-up; disabled items cannot be chosen.
    static bool choose(appkit::PopUpButton* popup, qint64 tag)
    {
        const int index = popup->indexOfItemWithTag(tag);
        if (index < 0 || !popup->isItemEnabled(index))
            return false;
        popup->setCurrentIndex(index);
        Q_EMIT popup->activated(index);
        return true;
    }

    QList<Diagram*> storedDiagrams() const { return ContextAdditions::fetchObjectsOf<Diagram>(m_fixture->context(), store::Predicate::truePredicate()); }

    Diagram* newDiagram(qint64 data, qint64 type, qint64 periodType, const QDateTime& start = {}, const QDateTime& end = {})
    {
        Diagram* diagram = Diagram::insert(&m_fixture->context());
        diagram->setDiary(m_fixture->diary());
        diagram->setData(data);
        diagram->setType(type);
        diagram->setPeriodType(periodType);
        diagram->setPeriodStartDate(start);
        diagram->setPeriodEndDate(end);
        return diagram;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        foundation::NotificationCenter::defaultCenter().addObserver(this, DiagramChangedNotification, nullptr,
                                                                    [this](const foundation::Notification& notification) { m_changes.append(notification.object); });
    }
    void init()
    {
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        m_document = std::make_unique<appkit::Window>();
        m_document->resize(800, 600);
        m_document->show();
        m_ended = false;
        m_endedDiagram = nullptr;
        m_returnCode = -1;
        m_changes.clear();
    }
    void cleanup()
    {
        // Closing the document window ends any sheet still open on it.
        m_document.reset();
        QTRY_VERIFY(m_sheet.isNull());
        m_fixture.reset();
    }

    void theTypesFollowTheData_data()
    {
        QTest::addColumn<qint64>("previousType");
        QTest::addColumn<qint64>("data");
        QTest::addColumn<QList<qint64>>("enabled");
        QTest::addColumn<qint64>("selected");

        const QList<qint64> barCloudPie = tags({Diagram::Bar, Diagram::Cloud, Diagram::Pie});
        QTest::newRow("topics keep a cloud") << qint64(Diagram::Cloud) << qint64(Diagram::Topics) << barCloudPie << qint64(Diagram::Cloud);
        QTest::newRow("places keep a pie") << qint64(Diagram::Pie) << qint64(Diagram::Places) << barCloudPie << qint64(Diagram::Pie);
        QTest::newRow("persons after lines") << qint64(Diagram::Lines) << qint64(Diagram::Contacts) << barCloudPie << qint64(Diagram::Bar);
        QTest::newRow("computer usage after a pie") << qint64(Diagram::Pie) << qint64(Diagram::ComputerUsage) << tags({Diagram::Bar, Diagram::Lines})
                                                    << qint64(Diagram::Bar);
        QTest::newRow("temperature keeps lines") << qint64(Diagram::Lines) << qint64(Diagram::Temperature) << tags({Diagram::Bar, Diagram::Lines})
                                                 << qint64(Diagram::Lines);
        QTest::newRow("feeling keeps a pie") << qint64(Diagram::Pie) << qint64(Diagram::Feeling) << tags({Diagram::Bar, Diagram::Lines, Diagram::Pie})
                                             << qint64(Diagram::Pie);
        QTest::newRow("applications after a cloud") << qint64(Diagram::Cloud) << qint64(Diagram::ApplicationUsage)
                                                    << tags({Diagram::Bar, Diagram::Lines, Diagram::Pie}) << qint64(Diagram::Bar);
        QTest::newRow("weather types only as a pie") << qint64(Diagram::Bar) << qint64(Diagram::WeatherType) << tags({Diagram::Pie}) << qint64(Diagram::Pie);
        QTest::newRow("events only as a timeline") << qint64(Diagram::Cloud) << qint64(Diagram::Events) << tags({Diagram::Timeline}) << qint64(Diagram::Timeline);
        QTest::newRow("news only as a timeline") << qint64(Diagram::Bar) << qint64(Diagram::News) << tags({Diagram::Timeline}) << qint64(Diagram::Timeline);
        QTest::newRow("screen captures only as a flow") << qint64(Diagram::Pie) << qint64(Diagram::ScreenCaptures) << tags({Diagram::Flow})
                                                        << qint64(Diagram::Flow);
        QTest::newRow("photos only as a flow") << qint64(Diagram::Bar) << qint64(Diagram::Pictures) << tags({Diagram::Flow}) << qint64(Diagram::Flow);
        QTest::newRow("camera pictures only as a flow") << qint64(Diagram::Lines) << qint64(Diagram::CameraImages) << tags({Diagram::Flow})
                                                        << qint64(Diagram::Flow);
    }

    void theTypesFollowTheData()
    {
        QFETCH(qint64, previousType);
        QFETCH(qint64, data);
        QFETCH(QList<qint64>, enabled);
        QFETCH(qint64, selected);

        NewDiagramSheetController* sheet = openSheet();
        QVERIFY(sheet && appkit::attachedSheet(m_document.get()));
        // Topics allow bars, clouds and pies; feeling allows lines and pies too.
        QVERIFY(choose(sheet->dataTypePopUpButton(), previousType == Diagram::Lines ? Diagram::Feeling : Diagram::Topics));
        QVERIFY(choose(sheet->diagramPopUpButton(), previousType));
        QVERIFY(choose(sheet->dataTypePopUpButton(), data));
        QCOMPARE(enabledTags(*sheet->diagramPopUpButton()), enabled);
        QCOMPARE(sheet->diagramPopUpButton()->selectedTag(), std::optional<qint64>(selected));
        // A type the data does not allow cannot be chosen.
        for (const qint64 type : {Diagram::Cloud, Diagram::Pie, Diagram::Bar, Diagram::Timeline, Diagram::Flow, Diagram::Lines})
            QCOMPARE(choose(sheet->diagramPopUpButton(), type), enabled.contains(type));
    }

    void theSplitControlsFollowDataAndType_data()
    {
        QTest::addColumn<qint64>("data");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("checkedBefore");
        QTest::addColumn<bool>("checkBoxEnabled");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("popupEnabled");

        QTest::newRow("computer usage as lines is always split") << qint64(Diagram::ComputerUsage) << qint64(Diagram::Lines) << false << false << true << true;
        QTest::newRow("temperature as lines is always split") << qint64(Diagram::Temperature) << qint64(Diagram::Lines) << false << false << true << true;
        QTest::newRow("feeling as bars may be split") << qint64(Diagram::Feeling) << qint64(Diagram::Bar) << false << true << false << true;
        QTest::newRow("feeling as bars keeps its split") << qint64(Diagram::Feeling) << qint64(Diagram::Bar) << true << true << true << true;
        QTest::newRow("feeling as a pie is never split") << qint64(Diagram::Feeling) << qint64(Diagram::Pie) << true << false << false << false;
        QTest::newRow("topics are never split") << qint64(Diagram::Topics) << qint64(Diagram::Bar) << true << false << false << false;
        QTest::newRow("applications are never split") << qint64(Diagram::ApplicationUsage) << qint64(Diagram::Bar) << true << false << false << false;
        QTest::newRow("weather types are never split") << qint64(Diagram::WeatherType) << qint64(Diagram::Pie) << true << false << false << false;
        QTest::newRow("events are never split") << qint64(Diagram::Events) << qint64(Diagram::Timeline) << true << false << false << false;
    }

    void theSplitControlsFollowDataAndType()
    {
        QFETCH(qint64, data);
        QFETCH(qint64, type);
        QFETCH(bool, checkedBefore);
        QFETCH(bool, checkBoxEnabled);
        QFETCH(bool, checked);
        QFETCH(bool, popupEnabled);

        NewDiagramSheetController* sheet = openSheet();
        QVERIFY(choose(sheet->dataTypePopUpButton(), Diagram::Feeling));
        QVERIFY(choose(sheet->diagramPopUpButton(), Diagram::Bar));
        sheet->seperateByTimeUnitsButton()->setChecked(checkedBefore);
        QVERIFY(choose(sheet->dataTypePopUpButton(), data));
        QVERIFY(choose(sheet->diagramPopUpButton(), type));
        QCOMPARE(sheet->seperateByTimeUnitsButton()->isEnabled(), checkBoxEnabled);
        QCOMPARE(sheet->seperateByTimeUnitsButton()->isChecked(), checked);
        QCOMPARE(sheet->seperateByTimeUnitsPopUpButton()->isEnabled(), popupEnabled);
    }

    void linesForceTheSplitAndBarsKeepIt()
    {
        NewDiagramSheetController* sheet = openSheet();
        QVERIFY(choose(sheet->dataTypePopUpButton(), Diagram::ComputerUsage));
        QVERIFY(choose(sheet->diagramPopUpButton(), Diagram::Lines));
        QVERIFY(sheet->seperateByTimeUnitsButton()->isChecked());
        QVERIFY(!sheet->seperateByTimeUnitsButton()->isEnabled());
        QVERIFY(choose(sheet->diagramPopUpButton(), Diagram::Bar));
        QVERIFY(sheet->seperateByTimeUnitsButton()->isEnabled());
        QVERIFY(sheet->seperateByTimeUnitsButton()->isChecked());
    }

    void eachPeriodShowsItsDatesAndStoresThem_data()
    {
        QTest::addColumn<qint64>("periodType");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("customFrom");
        QTest::addColumn<QDate>("customTo");
        // Which of the date picker, the year field, the custom range and the result line show.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QDateTime>("storedStart");
        QTest::addColumn<QDateTime>("storedEnd");

        const QDate none;
        QTest::newRow("whole diary") << qint64(Diagram::PeriodWholeDiary) << none << 0 << none << none << QString() << QString() << QDateTime() << QDateTime();
        QTest::newRow("a year") << qint64(Diagram::PeriodYear) << none << 2011 << none << none << QStringLiteral("year result") << QStringLiteral("1/1/11 to 12/31/11")
                                << utc(2011, 1, 1) << QDateTime();
        QTest::newRow("a leap year") << qint64(Diagram::PeriodYear) << none << 2012 << none << none << QStringLiteral("year result")
                                     << QStringLiteral("1/1/12 to 12/31/12") << utc(2012, 1, 1) << QDateTime();
        QTest::newRow("a month picked on its 15th") << qint64(Diagram::PeriodMonth) << QDate(2012, 3, 15) << 0 << none << none << QStringLiteral("picker result")
                                                    << QStringLiteral("3/1/12 to 3/31/12") << utc(2012, 3, 1) << QDateTime();
        QTest::newRow("a leap February") << qint64(Diagram::PeriodMonth) << QDate(2012, 2, 10) << 0 << none << none << QStringLiteral("picker result")
                                         << QStringLiteral("2/1/12 to 2/29/12") << utc(2012, 2, 1) << QDateTime();
        QTest::newRow("a day") << qint64(Diagram::PeriodDay) << QDate(2012, 2, 29) << 0 << none << none << QStringLiteral("picker result")
                               << QStringLiteral("2/29/12 to 2/29/12") << utc(2012, 2, 29) << QDateTime();
        QTest::newRow("a range") << qint64(Diagram::PeriodCustomRange) << none << 0 << QDate(2012, 3, 7) << QDate(2012, 4, 2) << QStringLiteral("custom")
                                 << QString() << utc(2012, 3, 7) << utc(2012, 4, 2);
        QTest::newRow("a range of one day") << qint64(Diagram::PeriodCustomRange) << none << 0 << QDate(2012, 3, 7) << QDate(2012, 3, 7)
                                            << QStringLiteral("custom") << QString() << utc(2012, 3, 7) << utc(2012, 3, 7);
    }

    void eachPeriodShowsItsDatesAndStoresThem()
    {
        QFETCH(qint64, periodType);
        QFETCH(QDate, picked);
        QFETCH(int, year);
        QFETCH(QDate, customFrom);
        QFETCH(QDate, customTo);
        QFETCH(QString, shown);
        QFETCH(QString, result);
        QFETCH(QDateTime, storedStart);
        QFETCH(QDateTime, storedEnd);

        NewDiagramSheetController* sheet = openSheet();
        QWidget* form = sheet->view();
        QVERIFY(choose(sheet->dataTypePopUpButton(), Diagram::Feeling));
        QVERIFY(choose(sheet->periodTypePopUpButton(), periodType));
        if (year > 0)
            sheet->periodDateYearTextField()->setValue(year);
        if (picked.isValid())
            sheet->periodDatePicker()->setDate(picked);
        if (customFrom.isValid()) {
            sheet->periodCustomDatePickerFrom()->setDate(customFrom);
            sheet->periodCustomDatePickerTo()->setDate(customTo);
        }
        QCOMPARE(sheet->periodDatePicker()->isVisibleTo(form), shown.contains(QStringLiteral("picker")));
        QCOMPARE(sheet->periodDateYearTextField()->isVisibleTo(form), shown.contains(QStringLiteral("year")));
        QCOMPARE(sheet->periodCustomRangeView()->isVisibleTo(form), shown.contains(QStringLiteral("custom")));
        QCOMPARE(sheet->periodRangeResultView()->isVisibleTo(form), shown.contains(QStringLiteral("result")));
        if (!result.isEmpty())
            QTRY_COMPARE(sheet->periodResultTextField()->text(), result);
        // A period type's first date control takes the keyboard.
        if (shown.contains(QStringLiteral("year")))
            QCOMPARE(form->window()->focusWidget(), sheet->periodDateYearTextField());
        else if (shown.contains(QStringLiteral("picker")))
            QCOMPARE(form->window()->focusWidget(), sheet->periodDatePicker());

        sheet->okButton()->click();
        QVERIFY(m_ended);
        QCOMPARE(m_returnCode, NewDiagramSheetController::okCode);
        QVERIFY(m_endedDiagram);
        QCOMPARE(m_endedDiagram->periodType(), std::optional<qint64>(periodType));
        QCOMPARE(m_endedDiagram->periodStartDate(), storedStart);
        QCOMPARE(m_endedDiagram->periodEndDate(), storedEnd);
        QVERIFY(!m_endedDiagram->periodPastUnit());
        QVERIFY(!m_endedDiagram->periodPastUnitCount());
    }

    void pickingAndTypingMoveTheOtherDates()
    {
        NewDiagramSheetController* sheet = openSheet();
        QVERIFY(choose(sheet->periodTypePopUpButton(), Diagram::PeriodMonth));
        sheet->periodDatePicker()->setDate(QDate(2012, 3, 15));
        QCOMPARE(sheet->periodDateYearTextField()->value(), 2012);
        QCOMPARE(sheet->periodCustomDatePickerFrom()->date(), QDate(2012, 3, 1));
        QCOMPARE(sheet->periodCustomDatePickerTo()->date(), QDate(2012, 3, 31));

        QVERIFY(choose(sheet->periodTypePopUpButton(), Diagram::PeriodDay));
        sheet->periodDatePicker()->setDate(QDate(2012, 2, 29));
        QCOMPARE(sheet->periodCustomDatePickerFrom()->date(), QDate(2012, 2, 29));
        QCOMPARE(sheet->periodCustomDatePickerTo()->date(), QDate(2012, 2, 29));

        // A typed year moves the dates to it; the leap day becomes the 28th, the range's end
        // goes a year further.
        sheet->periodDateYearTextField()->setValue(2013);
        QCOMPARE(sheet->periodDatePicker()->date(), QDate(2013, 2, 28));
        QCOMPARE(sheet->periodCustomDatePickerFrom()->date(), QDate(2013, 2, 28));
        QCOMPARE(sheet->periodCustomDatePickerTo()->date(), QDate(2014, 2, 28));
        QCOMPARE(sheet->periodResultTextField()->text(), QStringLiteral("2/28/13 to 2/28/13"));
    }

    void okStoresTheChoicesOfANewDiagram_data()
    {
        QTest::addColumn<QString>("typedTitle");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("displayTitle");
        QTest::addColumn<bool>("split");
        QTest::addColumn<QVariant>("splitUnit");
        QTest::newRow("no title, not split") << QString() << QString() << QStringLiteral("Feeling Bar") << false << QVariant();
        QTest::newRow("a blank title") << QStringLiteral("   ") << QString() << QStringLiteral("Feeling Bar") << false << QVariant();
        QTest::newRow("a title between blanks, split by weeks") << QStringLiteral("  Moods \t") << QStringLiteral("Moods") << QStringLiteral("Moods") << true
                                                               << QVariant(qint64(Diagram::SplitWeek));
    }

    void okStoresTheChoicesOfANewDiagram()
    {
        QFETCH(QString, typedTitle);
        QFETCH(QString, title);
        QFETCH(QString, displayTitle);
        QFETCH(bool, split);
        QFETCH(QVariant, splitUnit);

        NewDiagramSheetController* sheet = openSheet();
        QVERIFY(!sheet->diagram());
        QVERIFY(choose(sheet->dataTypePopUpButton(), Diagram::Feeling));
        QVERIFY(choose(sheet->diagramPopUpButton(), Diagram::Bar));
        sheet->seperateByTimeUnitsButton()->setChecked(split);
        QVERIFY(choose(sheet->seperateByTimeUnitsPopUpButton(), Diagram::SplitWeek));
        QTest::keyClicks(sheet->titleTextField(), typedTitle);
        QVERIFY(storedDiagrams().isEmpty());
        sheet->okButton()->click();

        QVERIFY(m_ended);
        Diagram* diagram = m_endedDiagram;
        QVERIFY(diagram);
        QCOMPARE(storedDiagrams(), QList<Diagram*>{diagram});
        QCOMPARE(diagram->diary(), m_fixture->diary());
        QCOMPARE(diagram->data(), std::optional<qint64>(Diagram::Feeling));
        QCOMPARE(diagram->type(), std::optional<qint64>(Diagram::Bar));
        QCOMPARE(diagram->title(), title);
        QCOMPARE(diagram->title().isNull(), title.isNull());
        QCOMPARE(diagram->displayTitle(), displayTitle);
        QCOMPARE(diagram->splitUnit().has_value(), splitUnit.isValid());
        if (splitUnit.isValid())
            QCOMPARE(*diagram->splitUnit(), splitUnit.toLongLong());
        QCOMPARE(m_changes, QList<const void*>{diagram});
        QVERIFY(m_fixture->save());
    }

    void aRangeThatEndsBeforeItBeginsIsRefused()
    {
        NewDiagramSheetController* sheet = openSheet();
        QVERIFY(choose(sheet->periodTypePopUpButton(), Diagram::PeriodCustomRange));
        sheet->periodCustomDatePickerFrom()->setDate(QDate(2012, 4, 2));
        sheet->periodCustomDatePickerTo()->setDate(QDate(2012, 3, 7));
        sheet->okButton()->click();

        appkit::Window* frame = appkit::attachedSheet(m_document.get());
        QVERIFY(frame);
        appkit::Window* alert = appkit::attachedSheet(frame);
        QVERIFY(alert);
        auto* message = alert->findChild<AutoHeightTextField*>();
        QVERIFY(message);
        QCOMPARE(message->stringValue(), QStringLiteral("The period must not end before it begins."));
        QVERIFY(!m_ended);
        QVERIFY(storedDiagrams().isEmpty());
        QVERIFY(m_changes.isEmpty());
        QList<QPushButton*> buttons = alert->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        buttons.first()->click();
        QTRY_VERIFY(!appkit::attachedSheet(frame));

        sheet->periodCustomDatePickerTo()->setDate(QDate(2012, 4, 2));
        sheet->okButton()->click();
        QVERIFY(m_ended);
        QCOMPARE(m_endedDiagram->periodEndDate(), utc(2012, 4, 2));
    }

    void cancelLeavesNothingBehind()
    {
        QVERIFY(m_fixture->save());
        NewDiagramSheetController* sheet = openSheet();
        QVERIFY(choose(sheet->dataTypePopUpButton(), Diagram::Feeling));
        sheet->cancelButton()->click();
        QVERIFY(m_ended);
        QCOMPARE(m_returnCode, NewDiagramSheetController::cancelCode);
        QVERIFY(!m_endedDiagram);
        QVERIFY(storedDiagrams().isEmpty());
        QVERIFY(m_changes.isEmpty());
        QVERIFY(!m_fixture->context().hasChanges());
    }

    void aNewDiagramThatFailedItsCheckGoesOnCancel()
    {
        NewDiagramSheetController* sheet = openSheet();
        // No data chosen: the diagram cannot be stored.
        sheet->dataTypePopUpButton()->clearSelection();
        expectLogLine(QRegularExpression(QStringLiteral(": error ")));
        sheet->okButton()->click();
        appkit::Window* frame = appkit::attachedSheet(m_document.get());
        QVERIFY(frame);
        appkit::Window* errorSheet = appkit::attachedSheet(frame);
        QVERIFY(errorSheet && errorSheet->findChild<QMessageBox*>());
        QVERIFY(!m_ended);
        QVERIFY(!sheet->diagram());
        QCOMPARE(storedDiagrams().size(), 1);
        QVERIFY(m_changes.isEmpty());
        errorSheet->findChild<QMessageBox*>()->buttons().first()->click();
        QTRY_VERIFY(!appkit::attachedSheet(frame));

        sheet->cancelButton()->click();
        QVERIFY(m_ended);
        QVERIFY(!m_endedDiagram);
        QVERIFY(storedDiagrams().isEmpty());
        // Nothing is left that would make the next save fail.
        QVERIFY(m_fixture->save());
    }

    void aSecondOkReusesTheDiagramTheFirstMade()
    {
        NewDiagramSheetController* sheet = openSheet();
        sheet->dataTypePopUpButton()->clearSelection();
        expectLogLine(QRegularExpression(QStringLiteral(": error ")));
        sheet->okButton()->click();
        appkit::Window* errorSheet = appkit::attachedSheet(appkit::attachedSheet(m_document.get()));
        QVERIFY(errorSheet);
        errorSheet->findChild<QMessageBox*>()->buttons().first()->click();
        QVERIFY(choose(sheet->dataTypePopUpButton(), Diagram::Places));
        sheet->okButton()->click();
        QVERIFY(m_ended);
        QCOMPARE(storedDiagrams(), QList<Diagram*>{m_endedDiagram});
        QCOMPARE(m_endedDiagram->data(), std::optional<qint64>(Diagram::Places));
    }

    void anEditThatFailedItsCheckIsTakenBackOnCancel()
    {
        Diagram* diagram = newDiagram(Diagram::Temperature, Diagram::Lines, Diagram::PeriodYear, utc(2010, 1, 1));
        diagram->setSplitUnit(Diagram::SplitMonth);
        diagram->setTitle(QStringLiteral("Warmth"));
        QVERIFY(m_fixture->save());
        NewDiagramSheetController* sheet = openSheet(diagram);
        QVERIFY(choose(sheet->periodTypePopUpButton(), Diagram::PeriodDay));
        sheet->periodDatePicker()->setDate(QDate(2013, 6, 1));
        sheet->dataTypePopUpButton()->clearSelection();
        expectLogLine(QRegularExpression(QStringLiteral(": error ")));
        sheet->okButton()->click();
        QCOMPARE(diagram->periodType(), std::optional<qint64>(Diagram::PeriodDay));
        appkit::attachedSheet(appkit::attachedSheet(m_document.get()))->findChild<QMessageBox*>()->buttons().first()->click();

        sheet->cancelButton()->click();
        QCOMPARE(m_endedDiagram, diagram);
        QCOMPARE(diagram->data(), std::optional<qint64>(Diagram::Temperature));
        QCOMPARE(diagram->periodType(), std::optional<qint64>(Diagram::PeriodYear));
        QCOMPARE(diagram->periodStartDate(), utc(2010, 1, 1));
        QCOMPARE(diagram->splitUnit(), std::optional<qint64>(Diagram::SplitMonth));
        QCOMPARE(diagram->title(), QStringLiteral("Warmth"));
        QVERIFY(m_changes.isEmpty());
        QVERIFY(m_fixture->save());
    }

    void editingShowsTheDiagramsSettings_data()
    {
        QTest::addColumn<qint64>("periodType");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("year");
        const QDate today = QDateTime::currentDateTime().date();
        QTest::newRow("a range") << qint64(Diagram::PeriodCustomRange) << utc(2012, 3, 7) << utc(2012, 4, 2) << QDate(2012, 3, 7) << QDate(2012, 3, 7)
                                 << QDate(2012, 4, 2) << 2012;
        QTest::newRow("a month") << qint64(Diagram::PeriodMonth) << utc(2014, 8, 1) << QDateTime() << QDate(2014, 8, 1) << QDate(2014, 8, 1)
                                 << QDate(2014, 8, 1) << 2014;
        QTest::newRow("the whole diary") << qint64(Diagram::PeriodWholeDiary) << QDateTime() << QDateTime() << today << today << today << today.year();
    }

    void editingShowsTheDiagramsSettings()
    {
        QFETCH(qint64, periodType);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDate, picked);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, year);

        Diagram* diagram = newDiagram(Diagram::Feeling, Diagram::Lines, periodType, start, end);
        diagram->setSplitUnit(Diagram::SplitQuarter);
        diagram->setTitle(QStringLiteral("Moods"));
        NewDiagramSheetController* sheet = openSheet(diagram);
        QCOMPARE(sheet->diagram(), diagram);
        QCOMPARE(sheet->dataTypePopUpButton()->selectedTag(), std::optional<qint64>(Diagram::Feeling));
        QCOMPARE(sheet->diagramPopUpButton()->selectedTag(), std::optional<qint64>(Diagram::Lines));
        QCOMPARE(sheet->periodTypePopUpButton()->selectedTag(), std::optional<qint64>(periodType));
        QCOMPARE(sheet->periodDatePicker()->date(), picked);
        QCOMPARE(sheet->periodCustomDatePickerFrom()->date(), from);
        QCOMPARE(sheet->periodCustomDatePickerTo()->date(), to);
        QCOMPARE(sheet->periodDateYearTextField()->value(), year);
        QCOMPARE(sheet->titleTextField()->text(), QStringLiteral("Moods"));
        QVERIFY(sheet->seperateByTimeUnitsButton()->isChecked());
        QCOMPARE(sheet->seperateByTimeUnitsPopUpButton()->selectedTag(), std::optional<qint64>(Diagram::SplitQuarter));
        appkit::attachedSheet(m_document.get())->grab().save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/diagram-sheet-%1.png").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));

        // OK as shown stores the same settings and announces the same diagram.
        sheet->okButton()->click();
        QCOMPARE(m_endedDiagram, diagram);
        QCOMPARE(m_changes, QList<const void*>{diagram});
        QCOMPARE(diagram->periodStartDate(), start);
        QCOMPARE(diagram->periodEndDate(), end);
        QCOMPARE(diagram->splitUnit(), std::optional<qint64>(Diagram::SplitQuarter));
        QCOMPARE(storedDiagrams().size(), 1);
    }

    void anOpenPageRebuildsAfterOk()
    {
        DiagramController::registerControllerMaker(Diagram::Bar, [] { return std::make_unique<StubDiagramController>(); });
        Diagram* diagram = newDiagram(Diagram::Feeling, Diagram::Bar, Diagram::PeriodYear, utc(2010, 1, 1));
        DiagramViewController page;
        QVERIFY(page.initWithDiagram(diagram));
        page.view()->resize(600, 400);
        QCOMPARE(page.periodLayer()->string(), QStringLiteral("2010"));
        QPointer<DiagramController> before = page.diagramController();

        NewDiagramSheetController* sheet = openSheet(diagram);
        QVERIFY(choose(sheet->periodTypePopUpButton(), Diagram::PeriodMonth));
        sheet->periodDatePicker()->setDate(QDate(2012, 2, 15));
        QTest::keyClicks(sheet->titleTextField(), QStringLiteral("February"));
        sheet->okButton()->click();
        QVERIFY(before.isNull());
        QCOMPARE(page.periodLayer()->string(), QStringLiteral("February 2012"));
        QCOMPARE(page.titleLayer()->string(), QStringLiteral("February"));
        QCOMPARE(page.diagramController()->periodFrom(), utc(2012, 2, 1));
        page.dispose();
    }

    void withoutADiaryOkOnlyEndsTheSheet()
    {
        m_sheet = NewDiagramSheetController::beginSheet(nullptr, nullptr, m_document.get(), [this](Diagram* diagram, int) {
            m_ended = true;
            m_endedDiagram = diagram;
        });
        m_sheet->okButton()->click();
        QVERIFY(m_ended);
        QVERIFY(!m_endedDiagram);
        QVERIFY(storedDiagrams().isEmpty());
    }
};

LORVENDALE_TEST_MAIN(DiagramSheetTest)
#include "tst_diagramsheet.moc"
