#include "DayPageFixture.h"
#include "ListViewFixture.h"

#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/ChatElement.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/PlaceElement.h"
#include "Core/model/TextElement.h"
#include "Core/model/TopicElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/daypage/elements/ElementContainerView.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/lists/ListElementViewController.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/daypage/page/ElementViewClasses.h"
#include "MacOS/daypage/text/TextElementRootView.h"
#include "MacOS/daypage/text/TextElementTextView.h"
#include "MacOS/daypage/text/TextElementViewController.h"
#include "MacOS/daypage/tokens/TokenElementViewController.h"
#include "MacOS/shell/lists/ListView.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/kestromac/KSMTokenField.h"
#include "platform/objectstore/Context.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <functional>

using namespace daypagetest;

namespace {

const QStringList pageKinds{QStringLiteral("Text"),  QStringLiteral("Calendar"), QStringLiteral("Chat"),
                            QStringLiteral("Topic"), QStringLiteral("Place"),    QStringLiteral("Feeling")};

ElementContainerViewController* boxOfKind(const DayViewController& page, const QString& kind)
{
    for (ElementContainerViewController* box : page.elementBoxes()) {
        if (box->elementInfo()->id() == kind)
            return box;
    }
    return nullptr;
}

template <class Controller>
Controller* viewOfKind(const DayViewController& page, const QString& kind)
{
    ElementContainerViewController* box = boxOfKind(page, kind);
    return box ? qobject_cast<Controller*>(box->elementViewController()) : nullptr;
}

// Puts a text, an event, a chat, a topic and a place named after the label on the day.
void fillDay(store::Context& context, Day* day, const QString& label)
{
    QTextDocument text;
    text.setPlainText(QStringLiteral("the text of ") + label);
    day->textElement()->setText(text);

    auto* event = CalendarElementEvent::insert(&context);
    event->setTitle(QStringLiteral("event of ") + label);
    event->setId(label);
    event->setBeginDate(day->date().addSecs(9 * 3600));
    event->setEndDate(day->date().addSecs(10 * 3600));
    event->setElement(day->calendarElement());

    auto* chat = ChatElementItem::insert(&context);
    chat->setID(label);
    chat->setPartner(QStringLiteral("partner of ") + label);
    chat->setPartnerID(label);
    chat->setStartedDate(day->date().addSecs(11 * 3600));
    chat->setUpdatedDate(day->date().addSecs(12 * 3600));
    chat->setElement(day->chatElement());

    day->topicElement()->addRecordNamed(QStringLiteral("topic of ") + label, 0);
    day->placesElement()->addRecordNamed(QStringLiteral("place of ") + label, 0);
    context.processPendingChanges();
}

// What a box of the kind shows of its element, as text: the view's text, its tokens or the
// titles of its rows.
QString shownContent(const DayViewController& page, const QString& kind)
{
    if (auto* text = viewOfKind<TextElementViewController>(page, kind))
        return text->textView()->toPlainText();
    if (auto* tokens = viewOfKind<TokenElementViewController>(page, kind))
        return tokens->tokenField()->stringValue();
    if (auto* list = viewOfKind<ListElementViewController>(page, kind)) {
        QStringList rows;
        for (const QVariant& row : list->arrayController()->arrangedObjects()) {
            store::ManagedObject* item = row.value<store::ManagedObject*>();
            if (auto* event = dynamic_cast<CalendarElementEvent*>(item))
                rows.append(event->title());
            else if (auto* chat = dynamic_cast<ChatElementItem*>(item))
                rows.append(chat->partner());
        }
        return rows.join(QLatin1Char(','));
    }
    return {};
}

Element* elementOfKind(Day* day, const QString& kind)
{
    return day->elementOfClass(*ElementInfo::elementInfoForElementId(kind)->managedObjectClass(), Day::Creation::OnlyIfExists);
}

} // namespace

// A day page that switches days keeps its boxes: each takes the new day's element of its kind
// and shows it as a new box would, with nothing left of the day before.
class DayPageReuseTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListDayFixture> m_fixture;
    QDateTime m_first;
    QDateTime m_second;

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry& classes = foundation::ClassRegistry::shared();
        classes.registerClass<DayViewController>();
        registerElementViewClasses(classes);
    }

    void init()
    {
        m_fixture = std::make_unique<ListDayFixture>(day(2021, 5, 3));
        m_first = m_fixture->date();
        m_second = m_first.addDays(7);
        setLayout(pageKinds);
        fillDay(m_fixture->context(), m_fixture->diary()->dayWithDate(m_first), QStringLiteral("first"));
        fillDay(m_fixture->context(), m_fixture->diary()->dayWithDate(m_second), QStringLiteral("second"));
    }

    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_fixture.reset();
    }

    void aBoxTakesTheNewDaysElementOfItsKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("keepsItsView");
        QTest::addColumn<QString>("secondDayShows");
        QTest::newRow("text") << QStringLiteral("Text") << true << QStringLiteral("the text of second");
        QTest::newRow("calendar") << QStringLiteral("Calendar") << true << QStringLiteral("event of second");
        QTest::newRow("chat") << QStringLiteral("Chat") << true << QStringLiteral("partner of second");
        QTest::newRow("topic") << QStringLiteral("Topic") << true << QStringLiteral("topic of second");
        QTest::newRow("place") << QStringLiteral("Place") << true << QStringLiteral("place of second");
        // A kind whose view cannot show another element gets a new one in the same box.
        QTest::newRow("feeling") << QStringLiteral("Feeling") << false << QString();
    }

    void aBoxTakesTheNewDaysElementOfItsKind()
    {
        QFETCH(QString, kind);
        QFETCH(bool, keepsItsView);
        QFETCH(QString, secondDayShows);
        std::unique_ptr<DayViewController> page = m_fixture->makePage(m_first);
        QPointer<ElementContainerViewController> box = boxOfKind(*page, kind);
        QVERIFY(box);
        QPointer<appkit::ViewController> view = box->elementViewController();
        const QString firstDayShown = shownContent(*page, kind);

        page->setCalendarDay(m_second);

        QCOMPARE(boxOfKind(*page, kind), box.data());
        Day* second = m_fixture->diary()->dayWithDate(m_second);
        QCOMPARE(box->element(), elementOfKind(second, kind));
        QCOMPARE(box->elementViewController() == view.data(), keepsItsView);
        QCOMPARE(shownContent(*page, kind), secondDayShows);
        if (!firstDayShown.isEmpty())
            QVERIFY(!shownContent(*page, kind).contains(QStringLiteral("first")));
        QCOMPARE(boxKinds(*page), pageKinds);

        // And back: the first day shows as it did.
        page->setCalendarDay(m_first);
        QCOMPARE(boxOfKind(*page, kind), box.data());
        QCOMPARE(shownContent(*page, kind), firstDayShown);
        page->dispose();
    }

    void nothingOfTheDayBeforeStaysInAKeptBox()
    {
        std::unique_ptr<DayViewController> page = m_fixture->makeShownPage(m_first);
        auto* text = viewOfKind<TextElementViewController>(*page, QStringLiteral("Text"));
        auto* calendar = viewOfKind<ListElementViewController>(*page, QStringLiteral("Calendar"));
        auto* topics = viewOfKind<TokenElementViewController>(*page, QStringLiteral("Topic"));
        QVERIFY(text && calendar && topics);

        // On the first day: an edit waiting to be stored, a selected row, search marks, a
        // token being typed and a box flashing.
        text->textView()->setFocus();
        QTextCursor end(text->textView()->document());
        end.movePosition(QTextCursor::End);
        text->textView()->setTextCursor(end);
        QTest::keyClicks(text->textView(), QStringLiteral(" typed"));
        QVERIFY(text->textView()->document()->isUndoAvailable());
        QVERIFY(text->isSavePending());
        calendar->arrayController()->setSelectionIndexes({0});
        Day* first = m_fixture->diary()->dayWithDate(m_first);
        for (const QString& kind : {QStringLiteral("Text"), QStringLiteral("Calendar"), QStringLiteral("Topic")}) {
            Element* element = elementOfKind(first, kind);
            const QVariant item = kind == QLatin1String("Calendar") ? calendar->arrayController()->arrangedObjects().value(0)
                                                                    : QVariant::fromValue(static_cast<store::ManagedObject*>(topics->itemArrayController()->arrangedItems().value(0)));
            boxOfKind(*page, kind)->setHighlights({SearchHighlight::make(element, {{SearchHighlight::termKey, QStringLiteral("first")},
                                                                                   {SearchHighlight::eventKey, item},
                                                                                   {SearchHighlight::itemKey, item}})});
        }
        QVERIFY(!calendar->highlightedObjects().isEmpty());
        QVERIFY(!topics->highlightedItems().isEmpty());
        QVERIFY(!text->rootView()->highlights().isEmpty());
        topics->tokenField()->editor()->setText(QStringLiteral("half a top"));
        boxOfKind(*page, QStringLiteral("Calendar"))->flash();
        page->scrollView()->verticalScrollBar()->setValue(page->scrollView()->verticalScrollBar()->maximum());

        page->setCalendarDay(m_second);

        QCOMPARE(viewOfKind<TextElementViewController>(*page, QStringLiteral("Text")), text);
        QCOMPARE(text->textView()->toPlainText(), QStringLiteral("the text of second"));
        QVERIFY(!text->textView()->document()->isUndoAvailable());
        QVERIFY(!text->isSavePending());
        QVERIFY(text->rootView()->highlights().isEmpty());
        // What was typed went to the day it was typed on.
        QVERIFY(first->textElement()->text().string().endsWith(QStringLiteral(" typed")));

        QCOMPARE(viewOfKind<ListElementViewController>(*page, QStringLiteral("Calendar")), calendar);
        QVERIFY(calendar->arrayController()->selectionIndexes().isEmpty());
        QVERIFY(calendar->highlightedObjects().isEmpty());
        QCOMPARE(calendar->summaryLine(), QStringLiteral("1"));

        QCOMPARE(viewOfKind<TokenElementViewController>(*page, QStringLiteral("Topic")), topics);
        QVERIFY(topics->highlightedItems().isEmpty());
        QVERIFY(topics->tokenField()->editor()->text().isEmpty());
        QVERIFY(!topics->tokenField()->editor()->isUndoAvailable());
        QCOMPARE(topics->tokenField()->stringValue(), QStringLiteral("topic of second"));

        for (ElementContainerViewController* box : page->elementBoxes()) {
            QVERIFY(box->highlights().isEmpty());
            QVERIFY(!box->containerView()->isFlashing());
        }
        QCOMPARE(page->listView()->selectedIndex(), ListView::notFound);
        page->dispose();
    }

    void aNewDescriptorOfTheDiaryKeepsThePageAndShowsItsDayFromTheTop()
    {
        ContainerView container;
        container.resize(900, 700);
        const auto descriptorFor = [this](const QDateTime& date) {
            auto descriptor = ManagedObjectViewDescriptor::make({{DayViewController::dateKey, date}}, QStringLiteral("DayViewController"),
                                                                m_fixture->diary()->objectID().uriRepresentation());
            descriptor->setDatabase(&m_fixture->database());
            return descriptor;
        };
        container.setDescriptor(descriptorFor(m_first));
        QPointer<DayViewController> page = qobject_cast<DayViewController*>(container.currentViewController());
        QVERIFY(page);
        page->scrollView()->verticalScrollBar()->setValue(page->scrollView()->verticalScrollBar()->maximum());

        const auto second = descriptorFor(m_second);
        container.setDescriptor(second);
        QCOMPARE(container.currentViewController(), page.data());
        QCOMPARE(page->calendarDay(), m_second);
        QCOMPARE(page->scrollView()->verticalScrollBar()->value(), 0);
        QCOMPARE(shownContent(*page, QStringLiteral("Text")), QStringLiteral("the text of second"));
        // The page follows the descriptor it shows now, not the one before.
        second->setStateValue(DayViewController::dateKey, m_first);
        QCOMPARE(page->calendarDay(), m_first);

        container.setDescriptor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!page);
    }

    void aDayWithoutDataStillGetsABoxOfEveryKindAndLeavesNothingBehind()
    {
        std::unique_ptr<DayViewController> page = m_fixture->makePage(m_first);
        const QDateTime empty = m_first.addDays(1);
        page->setCalendarDay(empty);
        QCOMPARE(boxKinds(*page), pageKinds);
        for (const QString& kind : pageKinds)
            QVERIFY2(shownContent(*page, kind).isEmpty(), qPrintable(kind));
        page->setCalendarDay(m_second);
        m_fixture->context().processPendingChanges();
        QVERIFY(!m_fixture->diary()->dayWithDate(empty, false));
        QCOMPARE(shownContent(*page, QStringLiteral("Topic")), QStringLiteral("topic of second"));
        QCOMPARE(page->listView()->heldViewControllerCount(), 0);
        page->dispose();
    }
};

QTEST_MAIN(DayPageReuseTest)
#include "tst_daypagereuse.moc"
