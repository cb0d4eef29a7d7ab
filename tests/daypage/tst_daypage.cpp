#include "DayPageFixture.h"
#include "support/TestEnvironment.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Element.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/daypage/elements/ElementContainerView.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/elements/ElementErrorViewController.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "platform/appkit/AttributedText.h"
#include "platform/objectstore/Context.h"

#include <QApplication>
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
};

LORVENDALE_TEST_MAIN(DayPageTest)
#include "tst_daypage.moc"
