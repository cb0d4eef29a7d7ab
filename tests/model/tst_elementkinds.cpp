#include "support/TestEnvironment.h"

#include "DiaryFixture.h"

#include "Core/model/Day.h"
#include "Core/model/Element.h"
#include "Core/registry/ElementInfo.h"

#include <QApplication>
#include <QtTest>

// Every kind of the registry's table is served by an entity class of its own.
class ElementKindsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyKindHasItsOwnClass_data()
    {
        QTest::addColumn<QString>("id");
        for (const ElementInfo* info : ElementInfo::elementInfos())
            QTest::newRow(qPrintable(info->id())) << info->id();
    }

    void everyKindHasItsOwnClass()
    {
        QFETCH(QString, id);
        diarytest::DiaryFixture fixture;
        const ElementInfo* info = ElementInfo::elementInfoForElementId(id);
        QVERIFY(info->managedObjectClass());
        QCOMPARE(info->managedObjectClass()->name(), info->managedObjectClassName());
        QVERIFY(info->managedObjectClass()->isSubclassOf(Element::staticEntityClass()));

        Day* day = fixture.diary()->dayWithDate(QDateTime(QDate(2012, 3, 4), QTime(0, 0), Qt::UTC));
        Element* element = info->createInstance(day);
        QVERIFY(element);
        QCOMPARE(&element->entityClass(), info->managedObjectClass());
        QCOMPARE(ElementInfo::elementInfoForElementClass(&element->entityClass()), info);
        QCOMPARE(day->elementOfClass(*info->managedObjectClass()), element);
    }
};

LORVENDALE_TEST_MAIN(ElementKindsTest)
#include "tst_elementkinds.moc"
