#include "DayPageFixture.h"
#include "ListViewFixture.h"
#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/daypage/applications/ApplicationMacOSHelper.h"
#include "MacOS/daypage/applications/ApplicationsUsageElementViewController.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace daypagetest;

namespace {

const QString usageView = QStringLiteral("ApplicationsUsageElementViewController");

QVariantMap entry(const QString& bundleID, bool hide)
{
    return {{QStringLiteral("BundleID"), bundleID}, {QStringLiteral("Hide"), hide}, {QStringLiteral("Ignore"), false}};
}

} // namespace

// The applications used on a day.
class ApplicationsUsageViewTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListDayFixture> m_fixture;
    QTemporaryDir m_applications;

    ElementConfigurationNode* configuration() const
    {
        return ElementInfo::elementInfoForElementClass(&ApplicationsUsageElement::staticEntityClass())->configuration();
    }

    ApplicationsUsageElement* usageElement() { return m_fixture->shownDay()->applicationsUsageElement(); }

    ApplicationsUsageElementItem* addUsage(const QString& bundleID, qint64 active)
    {
        auto* item = ApplicationsUsageElementItem::insert(&m_fixture->context());
        item->setApplication(Application::applicationWithBundleID(m_fixture->diary(), bundleID, bundleID + QStringLiteral(" app")));
        item->setActiveDuration(active);
        item->setLaunchedDuration(active * 2);
        item->setElement(usageElement());
        return item;
    }

    void writeDesktopEntry(const QString& name, const QString& contents)
    {
        QFile file(QDir(m_applications.path()).filePath(name + QStringLiteral(".desktop")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents.toUtf8());
    }

private Q_SLOTS:
    void initTestCase() { foundation::ClassRegistry::shared().registerClass<ApplicationsUsageElementViewController>(); }

    void init()
    {
        m_fixture = std::make_unique<ListDayFixture>(day(2022, 9, 1));
        m_fixture->workspace().folders = {m_applications.path()};
        configuration()->setValue(QVariant(), ApplicationsUsageElementViewController::excludedApplicationsKey);
    }

    void cleanup()
    {
        m_fixture.reset();
    }

    void durationsReadAsHoursMinutesSeconds_data()
    {
        QTest::addColumn<QVariant>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << QVariant(59) << QStringLiteral("00:00:59");
        QTest::newRow("an hour, two minutes, five seconds") << QVariant(3725) << QStringLiteral("01:02:05");
        QTest::newRow("exactly a day") << QVariant(86400) << QStringLiteral("24:00:00");
        QTest::newRow("a day and an hour") << QVariant(90000) << QStringLiteral("25:00:00");
        QTest::newRow("four days") << QVariant(4 * 86400 + 61) << QStringLiteral("96:01:01");
        QTest::newRow("none") << QVariant() << QString();
    }

    void durationsReadAsHoursMinutesSeconds()
    {
        QFETCH(QVariant, seconds);
        QFETCH(QString, text);
        QCOMPARE(ApplicationsUsageDurationValueTransformer().transformedValue(seconds).toString(), text);
    }

    void hidingMarksOrAddsEntries_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QVariantList>("written");
        const QString finder = QStringLiteral("com.apple.finder");
        const QString editor = QStringLiteral("org.example.Editor");
        QTest::newRow("never written: the file manager's entry stays") << QVariant() << QStringList{editor}
                                                                         << QVariantList{entry(finder, true), entry(editor, true)};
        QTest::newRow("an entry not hidden becomes hidden") << QVariant(QVariantList{entry(editor, false)}) << QStringList{editor}
                                                            << QVariantList{entry(editor, true)};
        QTest::newRow("nothing selected: written as it was") << QVariant(QVariantList{entry(editor, false)}) << QStringList()
                                                             << QVariantList{entry(editor, false)};
    }

    void hidingMarksOrAddsEntries()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, hidden);
        QFETCH(QVariantList, written);
        QCOMPARE(ApplicationsUsageElementViewController::hideListHiding(stored, hidden), written);
    }

    void hidingAnApplicationRemovesItsRowsAtOnceAndTheFileManagerIsHiddenByDefault()
    {
        addUsage(QStringLiteral("com.apple.finder"), 100);
        addUsage(QStringLiteral("org.example.Editor"), 200);
        addUsage(QStringLiteral("org.example.Browser"), 300);
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(usageView, usageElement());
        ShownElementView other(usageView, usageElement());
        auto* view = shown.controller<ApplicationsUsageElementViewController>();
        QCOMPARE(view->arrayController()->arrangedObjects().size(), 2);
        // The longest in front first.
        QCOMPARE(view->tableModel()->index(0, 0).data().toString(), QStringLiteral("org.example.Browser app"));
        QCOMPARE(view->tableModel()->index(0, 1).data().toString(), QStringLiteral("00:05:00"));

        view->arrayController()->setSelectionIndex(0);
        view->hideSelectedApplication();
        QCOMPARE(view->arrayController()->arrangedObjects().size(), 1);
        QCOMPARE(other.controller<ApplicationsUsageElementViewController>()->arrayController()->arrangedObjects().size(), 1);
        QCOMPARE(view->summaryLine(), QStringLiteral("1"));
    }

    void rowsGoOnlyBetweenTwoSavesAndStayWhenEitherFails_data()
    {
        QTest::addColumn<int>("failingSave");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("both saves pass") << 0 << true;
        QTest::newRow("the save before fails") << 1 << false;
        QTest::newRow("the save after fails") << 2 << false;
    }

    void rowsGoOnlyBetweenTwoSavesAndStayWhenEitherFails()
    {
        QFETCH(int, failingSave);
        QFETCH(bool, deleted);
        addUsage(QStringLiteral("org.example.Editor"), 200);
        addUsage(QStringLiteral("org.example.Browser"), 300);
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(usageView, usageElement());
        auto* view = shown.controller<ApplicationsUsageElementViewController>();
        ApplicationsUsageTableView* table = view->usageTableView();
        // Saves pass until the one counted, which fails as a save of the store would.
        auto saves = std::make_shared<int>(0);
        m_fixture->context().setEditorCommitHook([saves, failingSave] { return ++*saves != failingSave; });

        view->arrayController()->setSelectionIndex(0);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Delete);
        QPushButton* confirm = sheetButton(shown.window(), QStringLiteral("Delete"));
        QVERIFY(confirm);
        confirm->click();
        if (deleted) {
            QTRY_COMPARE(usageElement()->items().size(), 1);
            QVERIFY(!sheetButton(shown.window(), QStringLiteral("OK")));
        } else {
            QTRY_VERIFY(sheetButton(shown.window(), QStringLiteral("OK")));
            const QList<QLabel*> texts = appkit::attachedSheet(shown.window())->findChildren<QLabel*>();
            QVERIFY(std::any_of(texts.cbegin(), texts.cend(), [](const QLabel* text) { return text->text().contains(QStringLiteral("could not be deleted")); }));
            QCOMPARE(usageElement()->items().size(), 2);
            QCOMPARE(view->arrayController()->arrangedObjects().size(), 2);
            sheetButton(shown.window(), QStringLiteral("OK"))->click();
        }
        m_fixture->context().setEditorCommitHook({});
        QVERIFY(!m_fixture->context().hasChanges());
    }

    void anEmptyFutureDayShowsItsOwnViewButNotInPrint()
    {
        m_fixture->setDate(DateAdditions::currentDiaryDateWithZeroTime().addDays(1));
        {
            ShownElementView shown(usageView, usageElement());
            auto* view = shown.controller<ApplicationsUsageElementViewController>();
            QCOMPARE(view->visibleView(), view->emptyViewFuture());
        }
        ShownElementView printed(usageView, usageElement(), true);
        auto* view = printed.controller<ApplicationsUsageElementViewController>();
        QCOMPARE(view->visibleView(), view->emptyView());
    }

    void anApplicationStartsByItsDesktopEntry()
    {
        writeDesktopEntry(QStringLiteral("org.example.Editor"),
                          QStringLiteral("[Desktop Entry]\nType=Application\nName=Editor\nExec=/usr/bin/example-editor --new-window %F\nIcon=text-editor\n"));
        ApplicationsUsageElementItem* editor = addUsage(QStringLiteral("org.example.Editor"), 10);
        ApplicationsUsageElementItem* removed = addUsage(QStringLiteral("org.example.Gone"), 10);
        ShownElementView shown(usageView, usageElement());
        auto* view = shown.controller<ApplicationsUsageElementViewController>();
        view->doubleClick(editor);
        QCOMPARE(m_fixture->workspace().started, (QList<QStringList>{{QStringLiteral("/usr/bin/example-editor"), QStringLiteral("--new-window")}}));

        testsupport::LogWatch log(QStringLiteral("there is no application with bundle id 'org.example.Gone'"));
        view->doubleClick(removed);
        QVERIFY(log.seen());
        QCOMPARE(m_fixture->workspace().started.size(), 1);
    }

    void iconsAreLookedUpOncePerApplicationAlsoWhenMissing()
    {
        ApplicationsUsageElementItem* item = addUsage(QStringLiteral("org.example.NoIcon"), 10);
        const int before = ApplicationMacOSHelper::iconLookups();
        QVERIFY(ApplicationMacOSHelper::icon(item->application()).isNull());
        QVERIFY(ApplicationMacOSHelper::icon(item->application()).isNull());
        QCOMPARE(ApplicationMacOSHelper::iconLookups(), before + 1);
    }
};

LORVENDALE_TEST_MAIN(ApplicationsUsageViewTest)
#include "tst_applicationsusageview.moc"
