#include "model/DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "MacOS/preferences/filters/ElementFilterPredicateTransformers.h"
#include "MacOS/preferences/filters/HiddenApplicationPredicate.h"

#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/model/Day.h"

#include <QtTest>

using diarytest::utc;
using Transformer = ApplicationsHideListToFilterPredicateValueTransformer;

namespace {

QVariantMap entry(const QVariant& bundleID, bool hide, bool ignore = false)
{
    QVariantMap fields{{Transformer::hideKey, hide}, {Transformer::ignoreKey, ignore}};
    if (bundleID.isValid())
        fields.insert(Transformer::bundleIDKey, bundleID);
    return fields;
}

const QVariant noList;

} // namespace

class HiddenApplicationsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<diarytest::DiaryFixture> m_fixture;

    // One usage item per application of a day; an empty identifier makes an application without one.
    QList<ApplicationsUsageElementItem*> itemsOf(const QStringList& bundleIDs)
    {
        Day* day = m_fixture->diary()->dayWithDate(utc(2012, 3, 4));
        QList<ApplicationsUsageElementItem*> items;
        for (const QString& bundleID : bundleIDs) {
            auto* application = Application::insert(&m_fixture->context());
            application->setDiary(m_fixture->diary());
            application->setName(bundleID.isEmpty() ? QStringLiteral("nameless") : bundleID);
            if (!bundleID.isEmpty())
                application->setBundleID(bundleID);
            auto* item = ApplicationsUsageElementItem::insert(&m_fixture->context());
            item->setApplication(application);
            item->setActiveDuration(60);
            item->setElement(day->applicationsUsageElement());
            items.append(item);
        }
        return items;
    }

    static QStringList namesOf(const QList<ApplicationsUsageElementItem*>& items)
    {
        QStringList names;
        for (const ApplicationsUsageElementItem* item : items)
            names.append(item->application()->name());
        names.sort();
        return names;
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<diarytest::DiaryFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void inPredicateFormatEachHiddenApplicationIsOneComparison_data()
    {
        QTest::addColumn<QVariant>("list");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("arguments");
        QTest::newRow("two hidden, one only ignored")
            << QVariant(QVariantList{entry(QStringLiteral("org.a"), true), entry(QStringLiteral("org.b"), false, true), entry(QStringLiteral("org.c"), true)})
            << " application.bundleID!=%@  AND  application.bundleID!=%@ " << QVariantList{QStringLiteral("org.a"), QStringLiteral("org.c")};
        QTest::newRow("no list: the file manager") << noList << " application.bundleID!=%@ " << QVariantList{QStringLiteral("com.apple.finder")};
        QTest::newRow("nothing hidden") << QVariant(QVariantList{entry(QStringLiteral("org.a"), false)}) << "TRUEPREDICATE" << QVariantList{};
        QTest::newRow("an empty list") << QVariant(QVariantList{}) << "TRUEPREDICATE" << QVariantList{};
        QTest::newRow("entries without an identifier hide nothing")
            << QVariant(QVariantList{entry({}, true), entry(42, true), QStringLiteral("no entry")}) << "TRUEPREDICATE" << QVariantList{};
    }

    void inPredicateFormatEachHiddenApplicationIsOneComparison()
    {
        QFETCH(QVariant, list);
        QFETCH(QString, format);
        QFETCH(QVariantList, arguments);
        Transformer transformer;
        transformer.setUsePredicateFormat(true);
        const store::Predicate predicate = transformer.transformedValue(list);
        const store::Predicate expected = store::Predicate::parse(format, arguments);
        QCOMPARE(predicate.predicateFormat(), expected.predicateFormat());
        QVERIFY(predicate == expected);
    }

    // Items of applications without an identifier pass; only those of hidden ones are held back,
    // by the loaded items' filter and by a fetch with the filter in predicate format alike.
    void bothFormsHoldBackTheSameItems_data()
    {
        QTest::addColumn<QVariant>("list");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no list") << noList << QStringList{"nameless", "org.editor", "org.player"};
        QTest::newRow("two hidden") << QVariant(QVariantList{entry(QStringLiteral("org.editor"), true), entry(QStringLiteral("org.player"), true)})
                                    << QStringList{"com.apple.finder", "nameless"};
        QTest::newRow("one hidden without identifier") << QVariant(QVariantList{entry({}, true)})
                                                       << QStringList{"com.apple.finder", "nameless", "org.editor", "org.player"};
    }

    void bothFormsHoldBackTheSameItems()
    {
        QFETCH(QVariant, list);
        QFETCH(QStringList, shown);
        const QList<ApplicationsUsageElementItem*> items =
            itemsOf({QStringLiteral("com.apple.finder"), QStringLiteral("org.editor"), QStringLiteral("org.player"), QString()});
        QVERIFY(m_fixture->save());

        const store::Predicate loaded = Transformer().transformedValue(list);
        QCOMPARE(loaded.predicateFormat(), HiddenApplicationPredicate::description);
        QList<ApplicationsUsageElementItem*> passing;
        for (ApplicationsUsageElementItem* item : items) {
            if (loaded.evaluate(*item))
                passing.append(item);
        }
        QCOMPARE(namesOf(passing), shown);

        Transformer fetching;
        fetching.setUsePredicateFormat(true);
        store::FetchRequest request;
        request.entity = ApplicationsUsageElementItem::entityDescription(&m_fixture->context());
        request.predicate = fetching.transformedValue(list);
        const auto fetched = m_fixture->context().execute(request);
        QVERIFY(fetched);
        QList<ApplicationsUsageElementItem*> found;
        for (store::ManagedObject* object : *fetched)
            found.append(static_cast<ApplicationsUsageElementItem*>(object));
        QCOMPARE(namesOf(found), shown);
    }
};

LORVENDALE_TEST_CORE_MAIN(HiddenApplicationsTest)
#include "tst_hiddenapplications.moc"
