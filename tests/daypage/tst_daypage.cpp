#include "DayPageFixture.h"
#include "support/TestEnvironment.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Element.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/PredicateSearch.h"
#include "Core/model/PhotoElement.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/daypage/elements/ElementContainerView.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/elements/ElementErrorViewController.h"
#include "MacOS/daypage/page/AddElementToDayMenu.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/lists/ListView.h"
#include "platform/appkit/AttributedText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/Context.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace daypagetest;

namespace {

const QStringList threeKinds{QStringLiteral("Text"), QStringLiteral("Mail"), QStringLiteral("Feeling")};

ElementContainerViewController* boxOfKind(const DayViewController& page, const QString& kind)
{
    for (ElementContainerViewController* box : page.elementBoxes()) {
        if (box->elementInfo()->id() == kind)
            return box;
    }
    return nullptr;
}

// Answers the highlights the test sets: per kind, that many hits on the day's element.
class FakeSearchEngine : public QObject, public DayHighlightsSource {
public:
    std::optional<SearchHighlight::List> highlightsForDay(Day* day, Search*) override
    {
        ++asked;
        if (!hitsPerKind)
            return std::nullopt;
        SearchHighlight::List highlights;
        for (auto it = hitsPerKind->cbegin(); it != hitsPerKind->cend(); ++it) {
            Element* element = day->elementOfClass(*ElementInfo::elementInfoForElementId(it.key())->managedObjectClass(), Day::Creation::OnlyIfExists);
            for (int i = 0; i < it.value(); ++i)
                highlights.append(SearchHighlight::make(element, {{SearchHighlight::termKey, QStringLiteral("rain")}}));
        }
        return highlights;
    }

    std::optional<QMap<QString, int>> hitsPerKind;
    int asked = 0;
};

QList<qsizetype> highlightCounts(const DayViewController& page)
{
    QList<qsizetype> counts;
    for (ElementContainerViewController* box : page.elementBoxes())
        counts.append(box->highlights().size());
    return counts;
}

} // namespace

// The page of one day: the boxes it makes and the days it leaves behind.
class DayPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DayPageFixture> m_fixture;

private Q_SLOTS:
    void initTestCase() { registerElementViewClasses(); }

    void init()
    {
        setLayout(threeKinds);
        m_fixture = std::make_unique<DayPageFixture>();
    }

    void cleanup()
    {
        m_fixture.reset();
        ElementInfo::resetDefaultElements();
    }

    void anEmptyDayGetsOneEmptyElementPerLayoutKindUntilThePageMovesOn()
    {
        const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 6));
        QVERIFY(page);
        Day* shown = page->currentDay();
        QVERIFY(shown);
        QCOMPARE(shown->date(), day(2021, 4, 6));
        QCOMPARE(boxKinds(*page), threeKinds);
        QCOMPARE(shown->elements().size(), 3);
        for (Element* element : shown->elements())
            QVERIFY(element->isEmpty());

        QSignalSpy dayChanges(page.get(), &DayViewController::currentDayChanged);
        page->setCalendarDay(day(2021, 4, 7));
        m_fixture->context().processPendingChanges();
        QCOMPARE(dayChanges.size(), 1);
        QVERIFY(shown->isDeleted());
        QCOMPARE(m_fixture->diary()->dayWithDate(day(2021, 4, 6), false), nullptr);
        QCOMPARE(page->currentDay()->date(), day(2021, 4, 7));
        QCOMPARE(boxKinds(*page), threeKinds);
    }

    void aDayThatHoldsSomethingKeepsOnlyWhatItHolds()
    {
        Day* kept = m_fixture->diary()->dayWithDate(day(2021, 4, 6));
        kept->textElement()->setText(appkit::AttributedText(QStringLiteral("Rain all day.")));
        QVERIFY(m_fixture->context().save());
        {
            const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 6));
            QCOMPARE(page->currentDay(), kept);
            QCOMPARE(kept->elements().size(), 3);
            page->setCalendarDay(QDateTime());
            QCOMPARE(page->currentDay(), nullptr);
            QVERIFY(page->elementBoxes().isEmpty());
        }
        m_fixture->context().processPendingChanges();
        QVERIFY(!kept->isDeleted());
        QCOMPARE(kept->elements().size(), 1);
    }

    void eachBoxHostsItsKindsViewOrTheErrorView()
    {
        setLayout({QStringLiteral("Text"), QStringLiteral("Weather"), QStringLiteral("Mail")});
        const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 6));
        ElementContainerViewController* text = boxOfKind(*page, QStringLiteral("Text"));
        auto* textView = qobject_cast<RecordingElementViewController*>(text->elementViewController());
        QVERIFY(textView);
        QCOMPARE(textView->element(), page->currentDay()->textElement());
        QVERIFY(!textView->isPrinting());
        // The box is the title bar's height taller than the element's view.
        QCOMPARE(text->view()->height(), 35 + 60);
        QCOMPARE(text->containerView()->title(), ElementInfo::elementInfoForElementId(QStringLiteral("Text"))->title());

        for (const QString& kind : {QStringLiteral("Weather"), QStringLiteral("Mail")}) {
            ElementContainerViewController* box = boxOfKind(*page, kind);
            QVERIFY2(qobject_cast<ElementErrorViewController*>(box->elementViewController()), qPrintable(kind));
            QVERIFY(box->toolbarContainer()->isHidden());
        }
        auto* failed = qobject_cast<ElementErrorViewController*>(boxOfKind(*page, QStringLiteral("Weather"))->elementViewController());
        QCOMPARE(failed->exception().reason(), QStringLiteral("the weather view cannot be built"));
    }

    void theLayoutOrdersTheBoxesAndKindsOutsideItComeLast()
    {
        Day* full = m_fixture->diary()->dayWithDate(day(2021, 4, 8));
        MailElementItem* mail = MailElementItem::insert(&m_fixture->context());
        mail->setElement(full->mailElement());
        full->mailElement()->updateIsEmpty();
        QVERIFY(!full->mailElement()->isEmpty());
        setLayout({QStringLiteral("Feeling"), QStringLiteral("Text")});

        const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 8));
        QCOMPARE(boxKinds(*page), QStringList({QStringLiteral("Feeling"), QStringLiteral("Text"), QStringLiteral("Mail")}));
    }

    void changingTheLayoutAddsAndDropsEmptyBoxesAtOnce()
    {
        const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 9));
        QSignalSpy rebuilds(page->listView(), &ListView::viewControllersChanged);
        setLayout({QStringLiteral("Feeling"), QStringLiteral("Photo"), QStringLiteral("Text")});
        QCOMPARE(boxKinds(*page), QStringList({QStringLiteral("Feeling"), QStringLiteral("Photo"), QStringLiteral("Text")}));
        QCOMPARE(page->currentDay()->elementOfClass(MailElement::staticEntityClass(), Day::Creation::OnlyIfExists), nullptr);
        QVERIFY(!rebuilds.isEmpty());

        setLayout({QStringLiteral("Text")});
        QCOMPARE(boxKinds(*page), QStringList({QStringLiteral("Text")}));
        QCOMPARE(page->currentDay()->elements().size(), 1);
    }

    void anElementAddedWhileTheDayShowsGetsItsBox()
    {
        setLayout({QStringLiteral("Text"), QStringLiteral("Feeling")});
        const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 10));
        page->currentDay()->mailElement();
        QCOMPARE(boxKinds(*page), QStringList({QStringLiteral("Text"), QStringLiteral("Feeling"), QStringLiteral("Mail")}));
    }

    void daySwitchesAreAnnouncedAlsoToNoDay()
    {
        const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 6));
        QVERIFY(page->isPrintable());
        QSignalSpy printable(page.get(), &DayViewController::isPrintableChanged);
        int dayObservations = 0;
        QObject receiver;
        static_cast<DisplayingDayPage*>(page.get())->observeCurrentDay(&receiver, [&] { ++dayObservations; });
        page->setCalendarDay(QDateTime());
        QCOMPARE(printable.size(), 1);
        QCOMPARE(dayObservations, 1);
        QVERIFY(!page->isPrintable());
        QVERIFY(!page->print());
        QVERIFY(!page->pageView()->date().isValid());
        page->setCalendarDay(day(2021, 4, 7));
        QCOMPARE(dayObservations, 2);
        QVERIFY(page->isPrintable());
    }

    void thePageFollowsTheDateOfItsDescriptor()
    {
        const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 6));
        page->viewDescriptor()->setStateValue(DayViewController::dateKey, day(2021, 5, 1));
        QCOMPARE(page->currentDay()->date(), day(2021, 5, 1));
        QCOMPARE(page->calendarDay(), day(2021, 5, 1));
        QCOMPARE(page->pageView()->date(), day(2021, 5, 1));
    }

    void selectingAKindFlashesItsBoxOrAnswersNo()
    {
        const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 6));
        QVERIFY(page->selectElementOfClass(FeelingElement::staticEntityClass()));
        QCOMPARE(page->listView()->selectedIndex(), 2);
        QVERIFY(boxOfKind(*page, QStringLiteral("Feeling"))->containerView()->isFlashing());
        // Any element kind counts as an element.
        QVERIFY(page->selectElementOfClass(Element::staticEntityClass()));
        QCOMPARE(page->listView()->selectedIndex(), 0);
        QVERIFY(!page->selectElementOfClass(PhotoElement::staticEntityClass()));
        QCOMPARE(page->listView()->selectedIndex(), 0);
    }

    void highlightsGoToTheBoxesOfTheirElements()
    {
        FakeSearchEngine engine;
        DayViewController page;
        QVERIFY(page.initWithDiary(m_fixture->diary(), &engine));
        QWidget window;
        window.resize(700, 260);
        page.view()->setParent(&window);
        page.view()->resize(window.size());
        auto* focusHolder = new QLineEdit(&window);
        focusHolder->move(0, 250);
        window.show();
        focusHolder->setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        page.setCalendarDay(day(2021, 4, 6));
        QCOMPARE(highlightCounts(page), QList<qsizetype>({0, 0, 0}));
        QCOMPARE(page.currentHighlights(), std::nullopt);

        auto* search = PredicateSearch::insert(&m_fixture->context());
        engine.hitsPerKind = QMap<QString, int>{{QStringLiteral("Feeling"), 2}};
        page.setSearch(search);
        QCOMPARE(highlightCounts(page), QList<qsizetype>({0, 0, 2}));
        auto* feelingView = qobject_cast<RecordingElementViewController*>(boxOfKind(page, QStringLiteral("Feeling"))->elementViewController());
        QCOMPARE(feelingView->received.last().size(), 2);

        // Switching days scrolls the first box with hits into view and leaves the focus alone.
        page.setCalendarDay(day(2021, 4, 7));
        QCOMPARE(highlightCounts(page), QList<qsizetype>({0, 0, 2}));
        QCOMPARE(page.listView()->selectedIndex(), 2);
        QCOMPARE(QApplication::focusWidget(), focusHolder);
        QVERIFY(page.scrollView()->verticalScrollBar()->value() > 0);

        // New criteria reach the boxes without a new page.
        const int asked = engine.asked;
        auto* textBox = boxOfKind(page, QStringLiteral("Text"));
        engine.hitsPerKind = QMap<QString, int>{{QStringLiteral("Text"), 1}};
        foundation::NotificationCenter::defaultCenter().post(Search::filterUpdatedNotificationName, search);
        QCOMPARE(engine.asked, asked + 1);
        QCOMPARE(boxOfKind(page, QStringLiteral("Text")), textBox);
        QCOMPARE(highlightCounts(page), QList<qsizetype>({1, 0, 0}));

        page.setSearch(nullptr);
        QCOMPARE(highlightCounts(page), QList<qsizetype>({0, 0, 0}));
        DisposeCenter::sharedCenter().dispose(&page);
    }

    void aMenuItemAddsAnElementOfItsKindToTheDay()
    {
        setLayout({QStringLiteral("Text")});
        const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 11));
        ElementInfo* photos = ElementInfo::elementInfoForElementId(QStringLiteral("Photo"));
        Element* added = nullptr;
        AddElementToDayMenu item(photos, page->currentDay(), [&added](Element* element) { added = element; });
        QCOMPARE(item.text(), photos->title());
        QVERIFY(item.shortcut().isEmpty());
        item.trigger();
        QVERIFY(dynamic_cast<PhotoElement*>(added));
        QCOMPARE(added->day(), page->currentDay());
        // The page shows the new element's box at once.
        QCOMPARE(boxKinds(*page), QStringList({QStringLiteral("Text"), QStringLiteral("Photo")}));
    }

    void aGrabShowsTheBoxesInLayoutOrder()
    {
        setLayout({QStringLiteral("Text"), QStringLiteral("Weather"), QStringLiteral("Mail"), QStringLiteral("Feeling")});
        Day* shown = m_fixture->diary()->dayWithDate(day(2021, 4, 6));
        MailElementItem::insert(&m_fixture->context())->setElement(shown->mailElement());
        const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 6));
        page->view()->resize(900, 700);
        const QImage grab = page->view()->grab().toImage();
        const QString path = QDir(QStringLiteral(LORVENDALE_TEST_OUTPUT)).filePath(QStringLiteral("daypage.png"));
        QVERIFY(grab.save(path));

        // The boxes stand one below the other in layout order on the white sheet.
        const QList<ElementContainerViewController*> boxes = page->elementBoxes();
        QCOMPARE(boxKinds(*page), QStringList({QStringLiteral("Text"), QStringLiteral("Weather"), QStringLiteral("Mail"), QStringLiteral("Feeling")}));
        int previousBottom = -1;
        for (ElementContainerViewController* box : boxes) {
            const QRect inPage(box->view()->mapTo(page->view(), QPoint(0, 0)), box->view()->size());
            QVERIFY(inPage.top() > previousBottom);
            previousBottom = inPage.bottom();
            // The title bar is drawn in the box's light grey, the sheet around it is white.
            QCOMPARE(grab.pixelColor(inPage.left() + inPage.width() / 2, inPage.top() + 5).rgb(), ElementContainerView::boxFillColor().rgb());
            QCOMPARE(grab.pixelColor(inPage.left() - 10, inPage.top() + 5).rgb(), QColor(Qt::white).rgb());
        }
    }
};

LORVENDALE_TEST_MAIN(DayPageTest)
#include "tst_daypage.moc"
