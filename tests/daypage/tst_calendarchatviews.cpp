#include "DayPageFixture.h"
#include "ListViewFixture.h"
#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "Core/model/ItemTimes.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/ChatElement.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "MacOS/daypage/events/CalendarElementViewController.h"
#include "MacOS/daypage/events/ChatElementViewController.h"
#include "MacOS/daypage/events/ICalHelper.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include <QTest>

using namespace daypagetest;

namespace {

// Knows one buddy and notes whom it was asked to chat with.
class OneBuddyBridge : public ChatClientBridge {
public:
    explicit OneBuddyBridge(QStringList* chosen) : m_chosen(chosen) {}
    QStringList buddyHandles() const override { return {QStringLiteral("ada@chat.example.org")}; }
    void showChatChooserFor(const QString& handle) override { m_chosen->append(handle); }

private:
    QStringList* m_chosen;
};

} // namespace

// The calendar events and chats of a day.
class CalendarChatViewsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListDayFixture> m_fixture;

    CalendarElementEvent* addEvent(const QString& title, int hour)
    {
        auto* event = CalendarElementEvent::insert(&m_fixture->context());
        event->setTitle(title);
        event->setId(title);
        event->setBeginDate(m_fixture->date().addSecs(hour * 3600));
        event->setEndDate(m_fixture->date().addSecs((hour + 1) * 3600));
        event->setElement(m_fixture->shownDay()->calendarElement());
        return event;
    }

    ChatElementItem* addChat(const QString& partnerID, const QTime& started)
    {
        auto* chat = ChatElementItem::insert(&m_fixture->context());
        chat->setID(partnerID);
        chat->setPartner(QStringLiteral("Ada"));
        chat->setPartnerID(partnerID);
        chat->setStartedDate(QDateTime(m_fixture->date().date(), started, Qt::UTC));
        chat->setUpdatedDate(QDateTime(m_fixture->date().date(), started, Qt::UTC).addSecs(600));
        chat->setElement(m_fixture->shownDay()->chatElement());
        return chat;
    }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry::shared().registerClass<CalendarElementViewController>();
        foundation::ClassRegistry::shared().registerClass<ChatElementViewController>();
    }

    void init()
    {
        m_fixture = std::make_unique<ListDayFixture>(day(2021, 2, 1));
    }

    void cleanup()
    {
        ChatClientBridge::replaceShared(nullptr);
        m_fixture.reset();
    }

    void aDeletedEventHidesAtOnceAndStaysMarked()
    {
        addEvent(QStringLiteral("Dentist"), 9);
        CalendarElementEvent* kept = addEvent(QStringLiteral("Lunch"), 12);
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(QStringLiteral("CalendarElementViewController"), m_fixture->shownDay()->calendarElement());
        auto* view = shown.controller<CalendarElementViewController>();
        QCOMPARE(view->visibleView(), view->dataView());
        QCOMPARE(view->summaryLine(), QStringLiteral("2"));
        view->arrayController()->setSelectionIndex(0);
        view->calendarTableView()->setFocus();
        QTest::keyClick(view->calendarTableView(), Qt::Key_Backspace);
        QPushButton* confirm = sheetButton(shown.window(), QStringLiteral("Delete"));
        QVERIFY(confirm);
        confirm->click();
        QTRY_COMPARE(view->arrayController()->arrangedItems(), QList<store::ManagedObject*>{kept});
        QCOMPARE(m_fixture->shownDay()->calendarElement()->events().size(), 2);
        QVERIFY(!m_fixture->context().hasChanges());
    }

    void emptyDaysChooseTheirViewByToday()
    {
        const QDateTime today = DateAdditions::currentDiaryDateWithZeroTime();
        for (const int offset : {-1, 0, 1}) {
            m_fixture->setDate(today.addDays(offset));
            ShownElementView calendar(QStringLiteral("CalendarElementViewController"), m_fixture->shownDay()->calendarElement());
            auto* calendarView = calendar.controller<CalendarElementViewController>();
            QCOMPARE(calendarView->visibleView(), offset > 0 ? calendarView->emptyViewFuture() : calendarView->emptyView());
            ShownElementView chat(QStringLiteral("ChatElementViewController"), m_fixture->shownDay()->chatElement());
            auto* chatView = chat.controller<ChatElementViewController>();
            QCOMPARE(chatView->visibleView(), offset > 0 ? chatView->emptyViewPast() : chatView->emptyViewTodayOrFuture());
        }
    }

    void anEventOpensItsDayInTheCalendarProgram()
    {
        CalendarElementEvent* event = addEvent(QStringLiteral("Dentist"), 9);
        QVERIFY(ICalHelper::openiCalAndShowEvent(event));
        QCOMPARE(m_fixture->workspace().started.size(), 1);
        QCOMPARE(m_fixture->workspace().started.first().last(), m_fixture->date().date().toString(Qt::ISODate));
        // The day is one argument, whatever it holds.
        QCOMPARE(ICalHelper::commandForDay(QStringLiteral("/usr/bin/cal\n--date\n%@\n"), QStringLiteral("a; rm -rf ~")),
                 (QStringList{QStringLiteral("/usr/bin/cal"), QStringLiteral("--date"), QStringLiteral("a; rm -rf ~")}));
    }

    void aChatOpensWithItsBuddyOrLogsNotFoundOnce()
    {
        ChatElementItem* known = addChat(QStringLiteral("ada@chat.example.org"), QTime(14, 5));
        ChatElementItem* unknown = addChat(QStringLiteral("bob@chat.example.org"), QTime(15, 0));
        QStringList chosen;
        ChatClientBridge::replaceShared(std::make_unique<OneBuddyBridge>(&chosen));
        ShownElementView shown(QStringLiteral("ChatElementViewController"), m_fixture->shownDay()->chatElement());
        auto* view = shown.controller<ChatElementViewController>();
        view->doubleClick(known);
        QCOMPARE(chosen, QStringList{QStringLiteral("ada@chat.example.org")});
        testsupport::LogWatch notFound(QStringLiteral("not found"));
        view->doubleClick(unknown);
        QVERIFY(notFound.seen());
        QCOMPARE(chosen.size(), 1);
    }

    void aChatsStartShowsAsItsTimeOfDay()
    {
        addChat(QStringLiteral("ada@chat.example.org"), QTime(14, 5));
        ShownElementView shown(QStringLiteral("ChatElementViewController"), m_fixture->shownDay()->chatElement());
        auto* view = shown.controller<ChatElementViewController>();
        QCOMPARE(view->tableModel()->index(0, 1).data().toString(), ItemTimes::shortTime(QTime(14, 5)));
        QCOMPARE(ChatItemStartedTimeValueTransformer().transformedValue(QVariant()).toString(), QString());
    }

    void rightClickSelectsTheRowAloneForChatsAndKeepsASelectionForOthers()
    {
        addChat(QStringLiteral("a@x"), QTime(9, 0));
        addChat(QStringLiteral("b@x"), QTime(10, 0));
        ShownElementView shown(QStringLiteral("ChatElementViewController"), m_fixture->shownDay()->chatElement());
        auto* view = shown.controller<ChatElementViewController>();
        ElementItemTableView* table = view->chatTableView();
        view->arrayController()->setSelectionIndexes({0, 1});
        const int rowY = table->rowViewportPosition(1) + 2;
        QCOMPARE(table->selectRowForMenuAt(QPoint(5, rowY)), 1);
        QCOMPARE(view->arrayController()->selectionIndexes(), (QList<qsizetype>{1}));
        table->selectRowForMenuAt(QPoint(5, table->viewport()->height() + 500));
        QVERIFY(view->arrayController()->selectionIndexes().isEmpty());

        ElementItemTableView keeping(ElementItemTableView::MenuSelection::KeepingSelection);
        keeping.setModel(table->model());
        keeping.resize(400, 200);
        keeping.selectAll();
        keeping.selectRowForMenuAt(QPoint(5, keeping.rowViewportPosition(1) + 2));
        QCOMPARE(keeping.selectionModel()->selectedRows().size(), 2);
    }
};

LORVENDALE_TEST_MAIN(CalendarChatViewsTest)
#include "tst_calendarchatviews.moc"
