#include "support/TestEnvironment.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/EntityClass.h"
#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/DistributedNotificationCenter.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QUuid>
#include <QtTest>

// Classes of the day page and of the collectors that this test program holds, standing in
// for a program that has some of the classes the table names and lacks the others.
class TextElementViewController : public QObject {
    Q_OBJECT
};

class MailCollector : public QObject {
    Q_OBJECT
};

// A kind's node that counts how often its defaults are written.
class CountingConfigurationNode : public ElementConfigurationNode {
    Q_OBJECT
public:
    Q_INVOKABLE explicit CountingConfigurationNode(const QString& key, QObject* parent = nullptr)
        : ElementConfigurationNode(key, parent)
    {
    }
    void setDefaults() override
    {
        ++defaultsWritten;
        setValue(QStringLiteral("default"), QStringLiteral("Setting"));
    }
    static inline int defaultsWritten = 0;
};

class ThrowingConfigurationNode : public ElementConfigurationNode {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ThrowingConfigurationNode(const QString& key, QObject* parent = nullptr)
        : ElementConfigurationNode(key, parent)
    {
    }
    void setDefaults() override { throw foundation::Exception(QStringLiteral("no defaults today")); }
};

namespace {

QVariantMap row(const QString& id, const QString& configurationClass = {})
{
    QVariantMap fields{{ElementInfo::idKey, id}, {ElementInfo::managedObjectClassKey, QStringLiteral("TextElement")}};
    if (!configurationClass.isEmpty())
        fields.insert(ElementInfo::configurationClassKey, configurationClass);
    return fields;
}

QString uniqueId(const char* stem)
{
    return QString::fromLatin1(stem) + QUuid::createUuid().toString(QUuid::Id128);
}

QStringList layoutIds()
{
    QStringList ids;
    for (const QVariant& entry : ElementInfo::defaultElements())
        ids.append(entry.toMap().value(ElementInfo::elementIdKey).toString());
    return ids;
}

QVariantList entries(const QStringList& ids)
{
    QVariantList list;
    for (const QString& id : ids)
        list.append(QVariantMap{{ElementInfo::elementIdKey, id}});
    return list;
}

// Announcements travel in order: once a notification posted now is back, every earlier one is in.
void takeInEarlierAnnouncements()
{
    QObject observer;
    bool back = false;
    const QString name = uniqueId("TakeIn");
    sys::DistributedNotificationCenter::defaultCenter().addObserver(&observer, name, [&back](const sys::DistributedNotification&) { back = true; });
    sys::DistributedNotificationCenter::defaultCenter().post(name);
    QTRY_VERIFY(back);
}

} // namespace

class ElementInfoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        auto& registry = foundation::ClassRegistry::shared();
        registry.registerClass<TextElementViewController>();
        registry.registerClass<MailCollector>();
        registry.registerClass<CountingConfigurationNode>();
        registry.registerClass<ThrowingConfigurationNode>();
    }

    void theTableHoldsEveryKindInItsOrder()
    {
        const QList<ElementInfo*>& infos = ElementInfo::elementInfos();
        QCOMPARE(infos.size(), 17);
        QCOMPARE(&ElementInfo::elementInfos(), &infos);

        const std::optional<QVariant> table = foundation::PropertyList::readFile(ElementInfo::tableResource);
        QVERIFY(table);
        const QVariantList rows = table->toMap().value(ElementInfo::elementsKey).toList();
        QCOMPARE(rows.size(), infos.size());
        QSet<QString> ids;
        for (qsizetype i = 0; i < infos.size(); ++i) {
            QCOMPARE(infos.at(i)->id(), rows.at(i).toMap().value(ElementInfo::idKey).toString());
            QCOMPARE(infos.at(i)->dictionary(), rows.at(i).toMap());
            QVERIFY2(!infos.at(i)->id().contains(QLatin1Char('_')), "an identifier is part of stored keys, split at '_'");
            ids.insert(infos.at(i)->id());
        }
        QCOMPARE(ids.size(), infos.size());
    }

    void eachKindIsFoundByIdentifierAndEntityClass_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("entityClass");
        QTest::addColumn<bool>("requiresDaemon");
        QTest::newRow("text") << "Text" << "TextElement" << false;
        QTest::newRow("mail") << "Mail" << "MailElement" << true;
        QTest::newRow("calendar") << "Calendar" << "CalendarElement" << true;
        QTest::newRow("chat") << "Chat" << "ChatElement" << true;
        QTest::newRow("camera image") << "CameraImage" << "CameraImageElement" << true;
        QTest::newRow("screen capture") << "ScreenCapture" << "ScreenCaptureElement" << true;
        QTest::newRow("applications usage") << "ApplicationsUsage" << "ApplicationsUsageElement" << true;
        QTest::newRow("computer usage") << "ComputerUsage" << "ComputerUsageElement" << true;
        QTest::newRow("news") << "News" << "NewsElement" << true;
        QTest::newRow("weather") << "Weather" << "WeatherElement" << true;
        QTest::newRow("websites") << "Websites" << "WebsitesElement" << true;
        QTest::newRow("topic") << "Topic" << "TopicElement" << false;
        QTest::newRow("place") << "Place" << "PlaceElement" << false;
        QTest::newRow("feeling") << "Feeling" << "FeelingElement" << true;
        QTest::newRow("persons") << "Persons" << "PersonsElement" << false;
        QTest::newRow("photo") << "Photo" << "PhotoElement" << false;
        QTest::newRow("music") << "Music" << "MusicElement" << true;
    }

    void eachKindIsFoundByIdentifierAndEntityClass()
    {
        QFETCH(QString, id);
        QFETCH(QString, entityClass);
        QFETCH(bool, requiresDaemon);
        ElementInfo* info = ElementInfo::elementInfoForElementId(id);
        QVERIFY(info);
        QCOMPARE(info->managedObjectClassName(), entityClass);
        QCOMPARE(ElementInfo::elementInfoForElementClassName(entityClass), info);
        QCOMPARE(info->requiresDaemon(), requiresDaemon);
        QVERIFY(info->configuration());
        QVERIFY(info->configuration()->inherits("ElementConfigurationNode"));
        QCOMPARE(info->configuration()->domain(), id);
    }

    void unknownClassesAndIdentifiersFindNothing()
    {
        QVERIFY(!ElementInfo::elementInfoForElementId(QStringLiteral("NoSuchKind")));
        QVERIFY(!ElementInfo::elementInfoForElementId(QString()));
        QVERIFY(!ElementInfo::elementInfoForElementId(QStringLiteral("text")));
        QVERIFY(!ElementInfo::elementInfoForElementClass(nullptr));
    }

    // A kind is found by its own entity class only: a class derived from it is another class.
    void aSubclassOfAnEntityClassFindsNoKind()
    {
        static const store::EntityClass subclass(QStringLiteral("TextElementSubclass"), &TextElement::staticEntityClass(),
                                                 [] { return std::unique_ptr<store::ManagedObject>(); });
        store::EntityClassRegistry::shared().registerClass(&subclass);
        QVERIFY(subclass.isSubclassOf(TextElement::staticEntityClass()));
        ElementInfo* text = ElementInfo::elementInfoForElementId(QStringLiteral("Text"));
        QVERIFY(text);
        QCOMPARE(ElementInfo::elementInfoForElementClass(&TextElement::staticEntityClass()), text);
        QVERIFY(!ElementInfo::elementInfoForElementClass(&subclass));
        QVERIFY(!ElementInfo::elementInfoForElementClassName(subclass.name()));
    }

    // This program holds the text view controller and the mail collector and nothing else.
    void programClassesAreThoseThisProgramHolds()
    {
        const ElementInfo* text = ElementInfo::elementInfoForElementId(QStringLiteral("Text"));
        const ElementInfo* mail = ElementInfo::elementInfoForElementId(QStringLiteral("Mail"));
        const ElementInfo* calendar = ElementInfo::elementInfoForElementId(QStringLiteral("Calendar"));
        QCOMPARE(text->viewControllerClass(), &TextElementViewController::staticMetaObject);
        QVERIFY(!text->menuBarViewControllerClass());
        QVERIFY(!text->exporterClass());
        QVERIFY(!mail->viewControllerClass());
        QCOMPARE(mail->daemonCollectorClass(), &MailCollector::staticMetaObject);
        QVERIFY(!calendar->daemonCollectorClass());
        QVERIFY(calendar->requiresDaemon());
        for (const ElementInfo* info : ElementInfo::elementInfos()) {
            QVERIFY(!info->configurationViewControllerClass());
            QVERIFY(!info->diagramCreatorClass());
            QVERIFY(!info->importerClass());
            // Icons are resources, not classes: every kind has its own.
            QVERIFY(!info->image().isNull());
        }
    }

    void aNewKindGetsItsDefaultsOnce()
    {
        const QString id = uniqueId("Counted");
        CountingConfigurationNode::defaultsWritten = 0;
        const std::unique_ptr<ElementInfo> first = ElementInfo::fromRow(row(id, QStringLiteral("CountingConfigurationNode")));
        QVERIFY(first);
        QVERIFY(qobject_cast<CountingConfigurationNode*>(first->configuration()));
        QVERIFY(first->configuration()->isNew());
        QCOMPARE(CountingConfigurationNode::defaultsWritten, 1);

        // The other program, or the next launch, finds the node and leaves its settings alone.
        first->configuration()->setValue(QStringLiteral("changed"), QStringLiteral("Setting"));
        const std::unique_ptr<ElementInfo> second = ElementInfo::fromRow(row(id, QStringLiteral("CountingConfigurationNode")));
        QVERIFY(!second->configuration()->isNew());
        QCOMPARE(CountingConfigurationNode::defaultsWritten, 1);
        QCOMPARE(second->configuration()->value(QStringLiteral("Setting")), QVariant(QStringLiteral("changed")));
    }

    void failingDefaultsAreLogged()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("error setting up default configuration for element .*no defaults today")));
        const std::unique_ptr<ElementInfo> info = ElementInfo::fromRow(row(uniqueId("Throwing"), QStringLiteral("ThrowingConfigurationNode")));
        QVERIFY(info);
        QVERIFY(qobject_cast<ThrowingConfigurationNode*>(info->configuration()));
    }

    // A kind whose node class this program lacks still has its settings.
    void unusableConfigurationClassesFallBackToThePlainNode_data()
    {
        QTest::addColumn<QString>("configurationClass");
        QTest::newRow("missing") << QStringLiteral("NoSuchConfigurationNode");
        QTest::newRow("not a node") << QStringLiteral("TextElementViewController");
    }

    void unusableConfigurationClassesFallBackToThePlainNode()
    {
        QFETCH(QString, configurationClass);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to get configuration class named '%1'").arg(configurationClass)));
        const std::unique_ptr<ElementInfo> info = ElementInfo::fromRow(row(uniqueId("Fallback"), configurationClass));
        QVERIFY(info);
        QCOMPARE(info->configuration()->metaObject(), &ElementConfigurationNode::staticMetaObject);
    }

    void rowsWithoutTheirRequiredKeysAreSkipped_data()
    {
        QTest::addColumn<QVariantMap>("fields");
        QTest::newRow("no identifier") << QVariantMap{{ElementInfo::managedObjectClassKey, QStringLiteral("TextElement")}};
        QTest::newRow("no entity class") << QVariantMap{{ElementInfo::idKey, QStringLiteral("Lonely")}};
        QTest::newRow("identifier not a text") << QVariantMap{{ElementInfo::idKey, qint64(3)}, {ElementInfo::managedObjectClassKey, QStringLiteral("TextElement")}};
    }

    void rowsWithoutTheirRequiredKeysAreSkipped()
    {
        QFETCH(QVariantMap, fields);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("skipped an element row")));
        QVERIFY(!ElementInfo::fromRow(fields));
    }

    void aMissingEntityClassIsLogged()
    {
        QVariantMap fields = row(uniqueId("Orphan"));
        fields.insert(ElementInfo::managedObjectClassKey, QStringLiteral("NoSuchElement"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to get managed object class named 'NoSuchElement'$")));
        const std::unique_ptr<ElementInfo> info = ElementInfo::fromRow(fields);
        QVERIFY(info);
        QVERIFY(!info->managedObjectClass());
    }

    void textsOfAKind()
    {
        const ElementInfo* weather = ElementInfo::elementInfoForElementId(QStringLiteral("Weather"));
        QCOMPARE(weather->title(), QStringLiteral("Weather"));
        QCOMPARE(weather->additionalInfo(), QStringLiteral("The weather at your place on the day."));
        QVERIFY(weather->description().endsWith(QStringLiteral(" (Weather)")));
        for (const ElementInfo* info : ElementInfo::elementInfos()) {
            QVERIFY2(info->title() != info->id() + QStringLiteral("_Title"), qPrintable(info->id()));
            QVERIFY2(info->additionalInfo() != info->id() + QStringLiteral("_Description"), qPrintable(info->id()));
        }
        const std::unique_ptr<ElementInfo> untitled = ElementInfo::fromRow(row(QStringLiteral("Untitled")));
        QCOMPARE(untitled->title(), QStringLiteral("Untitled_Title"));
    }

    void theDefaultLayoutIsTheResourcesOrder()
    {
        QFile file(ElementInfo::defaultElementsResource);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 17);

        ElementInfo::deleteDefaultElements();
        QVERIFY(!ElementInfo::defaultElementsConfigured());
        ElementInfo::resetDefaultElements();
        QVERIFY(ElementInfo::defaultElementsConfigured());
        QCOMPARE(layoutIds(), lines);
        QCOMPARE(ElementInfo::defaultElements(), entries(lines));
        for (const ElementInfo* info : ElementInfo::elementInfos())
            QVERIFY(ElementInfo::isDefaultElement(info));
    }

    void defaultElementsFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("unknown");
        QTest::newRow("final line break") << QStringLiteral("Text\nMail\n") << QStringList{"Text", "Mail"} << QStringList{""};
        QTest::newRow("unknown kind") << QStringLiteral("Weather\nDreams\nText") << QStringList{"Weather", "Text"} << QStringList{"Dreams"};
        QTest::newRow("carriage returns") << QStringLiteral("Text\r\nMail") << QStringList{"Text", "Mail"} << QStringList{};
        QTest::newRow("empty") << QString() << QStringList{} << QStringList{""};
    }

    void defaultElementsFromText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, unknown);
        for (const QString& line : unknown)
            QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("ElementInfo: unknown element id '%1'").arg(line)));
        QCOMPARE(ElementInfo::defaultElementsFromText(text), entries(ids));
    }

    void addingKindsToTheLayout()
    {
        const ElementInfo* text = ElementInfo::elementInfoForElementId(QStringLiteral("Text"));
        const ElementInfo* music = ElementInfo::elementInfoForElementId(QStringLiteral("Music"));
        ElementInfo::deleteDefaultElements();
        QVERIFY(!ElementInfo::isDefaultElement(text));

        qint32 index = -1;
        QVERIFY(ElementInfo::addToDefaultElements(music, &index));
        QCOMPARE(index, 0);
        QVERIFY(ElementInfo::addToDefaultElements(text, &index));
        QCOMPARE(index, 1);
        QVERIFY(ElementInfo::isDefaultElement(text));

        index = -1;
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("\\(Music\\): element 'Music' is still a default element$")));
        QVERIFY(!ElementInfo::addToDefaultElements(music, &index));
        QCOMPARE(index, -1);
        QCOMPARE(layoutIds(), (QStringList{"Music", "Text"}));
    }

    void theLayoutIsSharedByEveryNodeOfItsKey()
    {
        ElementInfo::resetDefaultElements();
        takeInEarlierAnnouncements();
        ConfigurationNode elsewhere(ElementInfo::elementsConfigurationKey);
        QSignalSpy changes(&elsewhere, &ConfigurationNode::valueChanged);
        ElementInfo::deleteDefaultElements();
        QTRY_COMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().toString(), ElementInfo::defaultElementsKey);
        QVERIFY(!elsewhere.containsValueForKey(ElementInfo::defaultElementsKey));
    }

    void aLayoutThatIsNotAListReadsAsEmpty()
    {
        ElementInfo::elementsConfiguration()->setValue(QStringLiteral("Text, Mail"), ElementInfo::defaultElementsKey);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the page layout is not a list")));
        QVERIFY(ElementInfo::defaultElements().isEmpty());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the page layout is not a list")));
        QVERIFY(!ElementInfo::isDefaultElement(ElementInfo::elementInfoForElementId(QStringLiteral("Text"))));
    }

    void configurationOfALayoutEntry()
    {
        const ElementInfo* text = ElementInfo::elementInfoForElementId(QStringLiteral("Text"));
        const std::shared_ptr<ConfigurationNode> shared =
            ElementInfo::configurationForDefaultElement(QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Text")}});
        QCOMPARE(shared.get(), text->configuration());

        const std::shared_ptr<ConfigurationNode> own = ElementInfo::configurationForDefaultElement(
            QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Text")}, {ElementInfo::guidKey, QStringLiteral("1F2E")}});
        QVERIFY(own);
        QCOMPARE(own->domain(), QStringLiteral("Element_1F2E"));
        QCOMPARE(own.use_count(), 1);

        QVERIFY(!ElementInfo::configurationForDefaultElement(QVariant()));
        QTest::ignoreMessage(QtWarningMsg, "ElementInfo: unable to get the element info for id 'Dreams'");
        QVERIFY(!ElementInfo::configurationForDefaultElement(QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Dreams")}}));
        QTest::ignoreMessage(QtWarningMsg, "ElementInfo: missing 'ElementID'");
        QVERIFY(!ElementInfo::configurationForDefaultElement(QVariantMap{{QStringLiteral("Other"), 1}}));
    }
};

LORVENDALE_TEST_CORE_MAIN(ElementInfoTest)
#include "tst_elementinfo.moc"
