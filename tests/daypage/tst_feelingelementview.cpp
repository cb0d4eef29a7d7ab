#include "DayPageFixture.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/FeelingElement.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/feeling/FeelingElementMatrix.h"
#include "MacOS/daypage/feeling/FeelingElementViewController.h"
#include "MacOS/daypage/feeling/FeelingValueButtonCell.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "platform/foundation/ClassRegistry.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using daypagetest::DayPageFixture;
using daypagetest::day;

namespace {

FeelingElementViewController* feelingViewOf(const DayViewController& page)
{
    for (ElementContainerViewController* box : page.elementBoxes()) {
        if (auto* view = qobject_cast<FeelingElementViewController*>(box->elementViewController()))
            return view;
    }
    return nullptr;
}

ElementConfigurationNode* feelingSettings()
{
    return ElementInfo::elementInfoForElementClass(&FeelingElement::staticEntityClass())->configuration();
}

std::optional<qint64> storedFeeling(Diary* diary, const QDateTime& date)
{
    Day* found = diary->dayWithDate(date, false);
    auto* element = found ? dynamic_cast<FeelingElement*>(found->elementOfClass(FeelingElement::staticEntityClass(), Day::Creation::OnlyIfExists)) : nullptr;
    return element ? element->value() : std::nullopt;
}

void clickFace(FeelingElementViewController* view, int tag)
{
    QTest::mouseClick(view->matrix()->cellWithTag(tag), Qt::LeftButton);
}

} // namespace

class FeelingElementViewTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DayPageFixture> m_fixture;

    std::unique_ptr<DayViewController> shownPage(const QDateTime& date) { return m_fixture->makeShownPage(date); }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass<FeelingElementViewController>();
        registry.registerClass<DayViewController>();
        daypagetest::setLayout({QStringLiteral("Feeling")});
    }
    void init()
    {
        m_fixture = std::make_unique<DayPageFixture>();
        feelingSettings()->setValue(QVariant(), FeelingElementViewController::lastSpecifyDateKey);
        feelingSettings()->setValue(QVariant(), FeelingElementViewController::lastSpecifyValueKey);
    }
    void cleanup() { m_fixture.reset(); }

    void choiceIsStoredAndShownAfterReload()
    {
        const QDateTime date = day(2021, 4, 6);
        {
            const std::unique_ptr<DayViewController> page = shownPage(date);
            FeelingElementViewController* view = feelingViewOf(*page);
            QVERIFY(view);
            QCOMPARE(view->matrix()->selectedTag(), std::nullopt);
            clickFace(view, -1);
            QCOMPARE(view->matrix()->selectedTag(), std::optional<int>(-1));
            clickFace(view, 1);
            QCOMPARE(storedFeeling(m_fixture->diary(), date), std::optional<qint64>(1));
            QCOMPARE(view->matrix()->selectedTag(), std::optional<int>(1));
            // A past day leaves the agent's note of today alone.
            QVERIFY(!feelingSettings()->value(FeelingElementViewController::lastSpecifyDateKey).isValid());
            QVERIFY(!feelingSettings()->value(FeelingElementViewController::lastSpecifyValueKey).isValid());
        }
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        m_fixture.reset();
        m_fixture = std::make_unique<DayPageFixture>();
        const std::unique_ptr<DayViewController> page = shownPage(date);
        QCOMPARE(feelingViewOf(*page)->matrix()->selectedTag(), std::optional<int>(1));
        QVERIFY(page->view()->grab().save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/feeling-page.png")));
    }

    void clickingTheChosenFaceOnTodayClearsValueAndNote()
    {
        const QDateTime today = DateAdditions::currentDiaryDateWithZeroTime();
        const std::unique_ptr<DayViewController> page = shownPage(today);
        FeelingElementViewController* view = feelingViewOf(*page);
        QVERIFY(view);
        clickFace(view, 2);
        QCOMPARE(storedFeeling(m_fixture->diary(), today), std::optional<qint64>(2));
        QCOMPARE(feelingSettings()->value(FeelingElementViewController::lastSpecifyValueKey), QVariant(2));
        QCOMPARE(feelingSettings()->value(FeelingElementViewController::lastSpecifyDateKey).toDateTime(), today);

        clickFace(view, 2);
        QCOMPARE(storedFeeling(m_fixture->diary(), today), std::nullopt);
        QCOMPARE(view->matrix()->selectedTag(), std::nullopt);
        QVERIFY(!feelingSettings()->value(FeelingElementViewController::lastSpecifyDateKey).isValid());
        QVERIFY(!feelingSettings()->value(FeelingElementViewController::lastSpecifyValueKey).isValid());

        // Zero is a feeling too.
        clickFace(view, 0);
        QCOMPARE(storedFeeling(m_fixture->diary(), today), std::optional<qint64>(0));
        QCOMPARE(feelingSettings()->value(FeelingElementViewController::lastSpecifyValueKey), QVariant(0));
    }

    void valueChangedElsewhereIsShown()
    {
        const QDateTime date = day(2021, 4, 7);
        const std::unique_ptr<DayViewController> page = shownPage(date);
        FeelingElementViewController* view = feelingViewOf(*page);
        QVERIFY(view);
        auto* element = dynamic_cast<FeelingElement*>(view->element());
        QVERIFY(element);
        element->setValue(-2);
        QCOMPARE(view->matrix()->selectedTag(), std::optional<int>(-2));
        element->setValue(std::nullopt);
        QCOMPARE(view->matrix()->selectedTag(), std::nullopt);
    }

    void tabLeavesTheRow()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        auto* matrix = new FeelingElementMatrix(&window);
        auto* after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(matrix);
        layout->addWidget(after);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        matrix->setFocus();
        QTRY_VERIFY(matrix->hasFocus());
        QTest::keyClick(matrix, Qt::Key_Tab);
        QTRY_VERIFY(after->hasFocus());
        matrix->setFocus();
        QTRY_VERIFY(matrix->hasFocus());
        QTest::keyClick(matrix, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(before->hasFocus());
    }
};

LORVENDALE_TEST_MAIN(FeelingElementViewTest)
#include "tst_feelingelementview.moc"
