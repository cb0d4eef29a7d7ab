#include "support/TestEnvironment.h"

#include "MacOS/diagrams/DiagramClasses.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

namespace {

void expectLogLine(const QString& message)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": ") + QRegularExpression::escape(message) + QStringLiteral("$")));
}

// The default diagram of a kind as the tests describe it: data, type and split unit ("-" for none).
QString described(const Diagram& diagram)
{
    return QStringLiteral("%1 %2 %3").arg(diagram.data().value_or(-1)).arg(diagram.type().value_or(-1))
        .arg(diagram.splitUnit() ? QString::number(*diagram.splitUnit()) : QStringLiteral("-"));
}

} // namespace

// A class named as a creator that is none.
class NotACreator : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE NotACreator() = default;
};

class DiagramCreatorsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DiaryDatabaseController> m_database;

    store::Context& context() const { return *m_database->context(); }
    QList<Diagram*> diagrams() const { return ContextAdditions::fetchObjectsOf<Diagram>(context(), store::Predicate::truePredicate()); }

    static void setLayout(const QStringList& ids)
    {
        QVariantList layout;
        for (const QString& id : ids)
            layout.append(QVariantMap{{ElementInfo::elementIdKey, id}});
        ElementInfo::elementsConfiguration()->setValue(layout, ElementInfo::defaultElementsKey);
    }

    Diagram* userDiagram(qint64 data, qint64 type)
    {
        Diagram* diagram = Diagram::insert(&context());
        diagram->setData(data);
        diagram->setType(type);
        diagram->setPeriodType(Diagram::PeriodYear);
        diagram->setPeriodStartDate(QDateTime(QDate(2011, 1, 1), QTime(0, 0), Qt::UTC));
        diagram->setTitle(QStringLiteral("Mine"));
        diagram->setDiary(m_database->diary());
        return diagram;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Before the table of kinds is first read, which looks the classes up.
        registerDiagramClasses(foundation::ClassRegistry::shared());
        foundation::ClassRegistry::shared().registerClass<NotACreator>();
    }

    void init()
    {
        QDir(DiaryDatabaseController::databasePath()).removeRecursively();
        ElementInfo::resetDefaultElements();
        m_database = std::make_unique<DiaryDatabaseController>();
        QVERIFY(m_database->loadDatabase());
    }

    void cleanup()
    {
        m_database->unloadDatabase();
        m_database.reset();
    }

    void aNewDiaryGetsOneDiagramPerKindWithACreator()
    {
        m_database->createDefaultDiagrams();
        QStringList made;
        for (Diagram* diagram : diagrams()) {
            made.append(described(*diagram));
            QCOMPARE(diagram->diary(), m_database->diary());
            QCOMPARE(diagram->periodType(), std::optional<qint64>(Diagram::PeriodWholeDiary));
            QVERIFY(diagram->title().isNull());
            QVERIFY(!diagram->index());
            QVERIFY(!diagram->periodStartDate().isValid() && !diagram->periodEndDate().isValid());
            QVERIFY(!diagram->periodPastUnit() && !diagram->periodPastUnitCount());
            QCOMPARE(diagram->displayTitle(),
                     QStringLiteral("%1 %2").arg(Diagram::stringForData(*diagram->data()), Diagram::stringForType(*diagram->type())));
        }
        made.sort();
        // Topics and places as clouds, persons and weather as pies, computer usage split by day.
        QStringList wanted{"0 0 -", "1 0 -", "2 1 -", "3 2 4", "4 2 -", "5 1 -", "6 2 -", "8 3 -", "10 4 -", "12 4 -"};
        wanted.sort();
        QCOMPARE(made, wanted);
        // They are stored, one save with the rest of the new diary's content.
        QVERIFY(ContextAdditions::save(context()));
    }

    void runningTheCreatorsAgainAddsNothing()
    {
        m_database->createDefaultDiagrams();
        m_database->createDefaultDiagrams();
        QCOMPARE(diagrams().size(), 10);
        QVERIFY(ContextAdditions::save(context()));
        m_database->createDefaultDiagrams();
        QCOMPARE(diagrams().size(), 10);
    }

    void aDiagramOfTheSameDataTakesTheDefaultsPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("data");
        QTest::addColumn<qint64>("type");
        QTest::newRow("a cloud of topics") << QStringLiteral("Topic") << qint64(Diagram::Topics) << qint64(Diagram::Cloud);
        QTest::newRow("bars of topics") << QStringLiteral("Topic") << qint64(Diagram::Topics) << qint64(Diagram::Bar);
        QTest::newRow("lines of feeling") << QStringLiteral("Feeling") << qint64(Diagram::Feeling) << qint64(Diagram::Lines);
    }

    void aDiagramOfTheSameDataTakesTheDefaultsPlace()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, data);
        QFETCH(qint64, type);

        Diagram* mine = userDiagram(data, type);
        setLayout({kind});
        m_database->createDefaultDiagrams();
        QCOMPARE(diagrams(), QList<Diagram*>{mine});
    }

    void aKindAddedAgainGetsItsDiagramOnlyWhenItIsGone()
    {
        const ElementInfo* weather = ElementInfo::elementInfoForElementId(QStringLiteral("Weather"));
        QVERIFY(weather);
        DiaryDatabaseController::createDefaultDiagramsOfKind(*weather, m_database->diary());
        QCOMPARE(diagrams().size(), 1);
        Diagram* first = diagrams().first();
        QVERIFY(ContextAdditions::save(context()));

        // Taken out of the layout and put back while its diagram is there: nothing new.
        DiaryDatabaseController::createDefaultDiagramsOfKind(*weather, m_database->diary());
        QCOMPARE(diagrams(), QList<Diagram*>{first});

        // After the user deleted it, saved or not, the kind brings it back.
        context().deleteObject(first);
        DiaryDatabaseController::createDefaultDiagramsOfKind(*weather, m_database->diary());
        QCOMPARE(diagrams().size(), 1);
        QVERIFY(diagrams().first() != first);
        QCOMPARE(described(*diagrams().first()), QStringLiteral("5 1 -"));

        // Without a diary there is nothing to add to.
        DiaryDatabaseController::createDefaultDiagramsOfKind(*weather, nullptr);
        QCOMPARE(diagrams().size(), 1);
    }

    void layoutEntriesWithoutACreatorAreSkipped()
    {
        expectLogLine(QStringLiteral("missing element info for element id 'Diary of Dreams'"));
        setLayout({QStringLiteral("Text"), QStringLiteral("Diary of Dreams"), QStringLiteral("Mail"), QStringLiteral("Place"), QStringLiteral("News"),
                   QStringLiteral("Photo"), QStringLiteral("Music")});
        m_database->createDefaultDiagrams();
        QStringList made;
        for (Diagram* diagram : diagrams())
            made.append(described(*diagram));
        QCOMPARE(made, QStringList{QStringLiteral("1 0 -")});
    }

    void aCreatorClassThatCreatesNothingIsLogged()
    {
        const std::unique_ptr<ElementInfo> kind = ElementInfo::fromRow({{ElementInfo::idKey, QStringLiteral("Odd")},
                                                                        {ElementInfo::managedObjectClassKey, QStringLiteral("TextElement")},
                                                                        {ElementInfo::diagramCreatorClassKey, QStringLiteral("NotACreator")}});
        QVERIFY(kind && kind->diagramCreatorClass());
        expectLogLine(QStringLiteral("unable to add default diagram because creator class is not no responding"));
        DiaryDatabaseController::createDefaultDiagramsOfKind(*kind, m_database->diary());
        QVERIFY(diagrams().isEmpty());
    }
};

LORVENDALE_TEST_MAIN(DiagramCreatorsTest)
#include "tst_diagramcreators.moc"
