#include "configuration/NodeTestSupport.h"
#include "support/TestEnvironment.h"

#include "Core/elementsettings/MailConfigurationNode.h"
#include "Core/elementsettings/MusicConfiguration.h"
#include "Core/elementsettings/NewsElementConfigurationNode.h"
#include "Core/elementsettings/TextConfigurationNode.h"
#include "Core/elementsettings/WeatherElementConfigurationNode.h"
#include "Core/elementsettings/WebsiteConfigurationNode.h"
#include "Core/registry/ElementInfo.h"


#include <QApplication>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QtTest>

using nodetest::runPeer;
using nodetest::uniqueKey;

namespace {

// The node's stored value in the preferences file on disk, as the other program would read it.
QVariant storedOnDisk(const ConfigurationNode& node, const QString& property)
{
    return nodetest::storedOnDisk().value(node.storedKey(property));
}

// Every announcement of a node, in order: "will <key>" and "did <key>".
class AnnouncementLog : public QObject {
public:
    explicit AnnouncementLog(ConfigurationNode& node)
    {
        connect(&node, &ConfigurationNode::valueWillChange, this, [this](const QString& key) { entries.append(QStringLiteral("will ") + key); });
        connect(&node, &ConfigurationNode::valueChanged, this, [this](const QString& key) { entries.append(QStringLiteral("did ") + key); });
    }
    QStringList entries;
};

QVariantMap row(const QString& id, const QString& configurationClass)
{
    return {{ElementInfo::idKey, id},
            {ElementInfo::managedObjectClassKey, QStringLiteral("TextElement")},
            {ElementInfo::configurationClassKey, configurationClass}};
}

// Runs a test body under a locale and puts the previous one back.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : m_previous(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

} // namespace

class ElementConfigurationNodesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus: run under dbus-run-session");
    }

    // The registry makes each kind's own node class from the table's column.
    void theRegistryMakesEachNodeClass_data()
    {
        QTest::addColumn<QString>("className");
        for (const char* name : {"TextConfigurationNode", "MailConfigurationNode", "NewsElementConfigurationNode", "WebsiteConfigurationNode",
                                 "WeatherElementConfigurationNode", "MusicConfiguration"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void theRegistryMakesEachNodeClass()
    {
        QFETCH(QString, className);
        const std::unique_ptr<ElementInfo> info = ElementInfo::fromRow(row(uniqueKey("Kind"), className));
        QVERIFY(info);
        QCOMPARE(QString::fromLatin1(info->configuration()->metaObject()->className()), className);
    }

    void theTableFindsTheNodeClassesOfItsKinds()
    {
        const QHash<QString, QString> expected{{QStringLiteral("Text"), QStringLiteral("TextConfigurationNode")},
                                               {QStringLiteral("Mail"), QStringLiteral("MailConfigurationNode")},
                                               {QStringLiteral("News"), QStringLiteral("NewsElementConfigurationNode")},
                                               {QStringLiteral("Websites"), QStringLiteral("WebsiteConfigurationNode")},
                                               {QStringLiteral("Weather"), QStringLiteral("WeatherElementConfigurationNode")},
                                               {QStringLiteral("Music"), QStringLiteral("MusicConfiguration")}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const ElementInfo* info = ElementInfo::elementInfoForElementId(it.key());
            QVERIFY2(info, qPrintable(it.key()));
            QCOMPARE(QString::fromLatin1(info->configuration()->metaObject()->className()), it.value());
        }
    }

    // Defaults are written on a new machine, once, and never over what the user chose.
    void newsDefaultsAreWrittenOnceAndNeverOverTheUsersFeeds()
    {
        const QString id = uniqueKey("News");
        const std::unique_ptr<ElementInfo> first = ElementInfo::fromRow(row(id, QStringLiteral("NewsElementConfigurationNode")));
        ElementConfigurationNode* node = first->configuration();
        QVERIFY(node->isNew());
        const QVariantList feeds = node->value(NewsElementConfigurationNode::urlsKey).toList();
        QCOMPARE(feeds.size(), 1);
        const QVariantMap feed = feeds.first().toMap();
        QCOMPARE(feed, NewsElementConfigurationNode::defaultFeed());
        QVERIFY(!feed.value(NewsElementConfigurationNode::urlKey).toString().isEmpty());
        QVERIFY(!feed.value(NewsElementConfigurationNode::actualUrlKey).toString().isEmpty());
        QCOMPARE(storedOnDisk(*node, NewsElementConfigurationNode::urlsKey).toList(), feeds);

        // The user keeps no feed at all; the next launch leaves that alone.
        node->setValue(QVariantList(), NewsElementConfigurationNode::urlsKey);
        const std::unique_ptr<ElementInfo> second = ElementInfo::fromRow(row(id, QStringLiteral("NewsElementConfigurationNode")));
        QVERIFY(!second->configuration()->isNew());
        QCOMPARE(second->configuration()->value(NewsElementConfigurationNode::urlsKey), QVariant(QVariantList()));
    }

    void newsDefaultsLeaveAStoredListAlone()
    {
        NewsElementConfigurationNode node(uniqueKey("News"));
        const QVariantList mine{QVariantMap{{NewsElementConfigurationNode::urlKey, QStringLiteral("https://example.org/")},
                                            {NewsElementConfigurationNode::actualUrlKey, QStringLiteral("https://example.org/rss")}}};
        node.setValue(mine, NewsElementConfigurationNode::urlsKey);
        AnnouncementLog log(node);
        node.setDefaults();
        QCOMPARE(node.value(NewsElementConfigurationNode::urlsKey).toList(), mine);
        QVERIFY(log.entries.isEmpty());
    }

    // Typed reads: a missing value and a value of another type both read as the default.
    void typedReadsFallBackToTheirDefaults_data()
    {
        QTest::addColumn<QString>("nodeClass");
        QTest::addColumn<QString>("storedKey");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");
        const QVariant nothing;
        const QString website = QStringLiteral("WebsiteConfigurationNode");
        const QString music = QStringLiteral("MusicConfiguration");
        const QString mail = QStringLiteral("MailConfigurationNode");
        const QString text = QStringLiteral("TextConfigurationNode");
        const QString hostNames = WebsiteConfigurationNode::onlyShowHostNamesKey;
        QTest::newRow("host names, nothing") << website << hostNames << "onlyShowHostNames" << nothing << QVariant(true);
        QTest::newRow("host names, a text") << website << hostNames << "onlyShowHostNames" << QVariant(QStringLiteral("NO")) << QVariant(true);
        QTest::newRow("host names, no") << website << hostNames << "onlyShowHostNames" << QVariant(false) << QVariant(false);
        QTest::newRow("host names, zero") << website << hostNames << "onlyShowHostNames" << QVariant(qint64(0)) << QVariant(false);
        const QString seconds = MusicConfiguration::minimumSecondsKey;
        QTest::newRow("seconds, nothing") << music << seconds << "minimumSeconds" << nothing << QVariant(quint64(10));
        QTest::newRow("seconds, a text") << music << seconds << "minimumSeconds" << QVariant(QStringLiteral("30")) << QVariant(quint64(10));
        QTest::newRow("seconds, negative") << music << seconds << "minimumSeconds" << QVariant(qint64(-5)) << QVariant(quint64(10));
        QTest::newRow("seconds, stored") << music << seconds << "minimumSeconds" << QVariant(qint64(45)) << QVariant(quint64(45));
        QTest::newRow("seconds, zero") << music << seconds << "minimumSeconds" << QVariant(qint64(0)) << QVariant(quint64(0));
        const QString use = MailConfigurationNode::useCustomAddressesKey;
        QTest::newRow("use addresses, nothing") << mail << use << "useCustomAddresses" << nothing << QVariant(false);
        QTest::newRow("use addresses, a text") << mail << use << "useCustomAddresses" << QVariant(QStringLiteral("YES")) << QVariant(false);
        QTest::newRow("use addresses, yes") << mail << use << "useCustomAddresses" << QVariant(true) << QVariant(true);
        const QString addresses = MailConfigurationNode::customAddressesKey;
        QTest::newRow("addresses, nothing") << mail << addresses << "customAddresses" << nothing << QVariant(QStringList());
        QTest::newRow("addresses, a text") << mail << addresses << "customAddresses" << QVariant(QStringLiteral("a@b.org")) << QVariant(QStringList());
        QTest::newRow("addresses, a list") << mail << addresses << "customAddresses"
                                           << QVariant(QVariantList{QStringLiteral("a@b.org"), QStringLiteral("c@d.org")})
                                           << QVariant(QStringList{QStringLiteral("a@b.org"), QStringLiteral("c@d.org")});
        const QString spelling = TextConfigurationNode::automaticSpellingCorrectionEnabledKey;
        QTest::newRow("spelling, nothing") << text << spelling << "automaticSpellingCorrectionEnabled" << nothing << QVariant(true);
        QTest::newRow("spelling, no") << text << spelling << "automaticSpellingCorrectionEnabled" << QVariant(false) << QVariant(false);
        const QString grammar = TextConfigurationNode::grammarCheckingEnabledKey;
        QTest::newRow("grammar, nothing") << text << grammar << "grammarCheckingEnabled" << nothing << QVariant(true);
        QTest::newRow("grammar, a date") << text << grammar << "grammarCheckingEnabled" << QVariant(QDateTime::currentDateTimeUtc()) << QVariant(true);
        const QString attributes = TextConfigurationNode::defaultTextAttributesKey;
        QTest::newRow("text attributes, nothing") << text << attributes << "defaultTextAttributes" << nothing << QVariant(QVariantMap());
        QTest::newRow("text attributes, a list") << text << attributes << "defaultTextAttributes" << QVariant(QVariantList{1}) << QVariant(QVariantMap());
    }

    void typedReadsFallBackToTheirDefaults()
    {
        QFETCH(QString, nodeClass);
        QFETCH(QString, storedKey);
        QFETCH(QString, property);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        const std::unique_ptr<ElementInfo> info = ElementInfo::fromRow(row(uniqueKey("Typed"), nodeClass));
        ElementConfigurationNode* node = info->configuration();
        node->setValue(stored, storedKey);
        const QVariant read = node->property(qPrintable(property));
        QCOMPARE(read, expected);
    }

    // Each typed setter stores under its key, with the type the other program reads.
    void typedWritesStoreUnderTheirKeys()
    {
        WebsiteConfigurationNode website(uniqueKey("Websites"));
        website.setOnlyShowHostNames(false);
        QCOMPARE(storedOnDisk(website, WebsiteConfigurationNode::onlyShowHostNamesKey), QVariant(false));
        QVERIFY(!website.onlyShowHostNames());

        MusicConfiguration music(uniqueKey("Music"));
        music.setMinimumSeconds(25);
        QCOMPARE(storedOnDisk(music, MusicConfiguration::minimumSecondsKey).toLongLong(), 25);
        QCOMPARE(music.minimumSeconds(), quint64(25));

        MailConfigurationNode mail(uniqueKey("Mail"));
        mail.setCustomAddresses({QStringLiteral("me@example.org")});
        mail.setUseCustomAddresses(true);
        QCOMPARE(storedOnDisk(mail, MailConfigurationNode::customAddressesKey), QVariant(QVariantList{QStringLiteral("me@example.org")}));
        QCOMPARE(storedOnDisk(mail, MailConfigurationNode::useCustomAddressesKey), QVariant(true));

        TextConfigurationNode text(uniqueKey("Text"));
        text.setGrammarCheckingEnabled(false);
        text.setDefaultTextAttributes({{QStringLiteral("Color"), QStringLiteral("#202020")}});
        QCOMPARE(storedOnDisk(text, TextConfigurationNode::grammarCheckingEnabledKey), QVariant(false));
        QCOMPARE(text.defaultTextAttributes().value(QStringLiteral("Color")), QVariant(QStringLiteral("#202020")));
    }

    // The property's will-change follows the stored key's; its did-change precedes the key's.
    void storedKeysAreAnnouncedUnderTheirPropertyNames_data()
    {
        QTest::addColumn<QString>("nodeClass");
        QTest::addColumn<QString>("storedKey");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("host names") << "WebsiteConfigurationNode" << WebsiteConfigurationNode::onlyShowHostNamesKey << "onlyShowHostNames" << QVariant(false);
        QTest::newRow("seconds") << "MusicConfiguration" << MusicConfiguration::minimumSecondsKey << "minimumSeconds" << QVariant(qint64(3));
        QTest::newRow("use addresses") << "MailConfigurationNode" << MailConfigurationNode::useCustomAddressesKey << "useCustomAddresses" << QVariant(true);
        QTest::newRow("addresses") << "MailConfigurationNode" << MailConfigurationNode::customAddressesKey << "customAddresses"
                                   << QVariant(QVariantList{QStringLiteral("a@b.org")});
    }

    void storedKeysAreAnnouncedUnderTheirPropertyNames()
    {
        QFETCH(QString, nodeClass);
        QFETCH(QString, storedKey);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        const QString key = uniqueKey("Aliased");
        const std::unique_ptr<ElementInfo> writer = ElementInfo::fromRow(row(key, nodeClass));
        const std::unique_ptr<ElementInfo> listener = ElementInfo::fromRow(row(key, nodeClass));
        AnnouncementLog own(*writer->configuration());
        AnnouncementLog other(*listener->configuration());

        writer->configuration()->setValue(value, storedKey);
        const QStringList expected{QStringLiteral("will ") + storedKey, QStringLiteral("will ") + property, QStringLiteral("did ") + property,
                                   QStringLiteral("did ") + storedKey};
        QCOMPARE(own.entries, expected);
        QTRY_COMPARE(other.entries, expected);
        QCOMPARE(listener->configuration()->property(qPrintable(property)), writer->configuration()->property(qPrintable(property)));
    }

    // A write in the other program reaches an observer of the property here.
    void aWriteInTheOtherProgramIsHeardUnderThePropertyName()
    {
        const QString key = uniqueKey("Websites");
        WebsiteConfigurationNode node(key);
        AnnouncementLog log(node);
        QCOMPARE(runPeer(key, WebsiteConfigurationNode::onlyShowHostNamesKey, QStringLiteral("changed")).exitCode, 0);
        QTRY_VERIFY(log.entries.contains(QStringLiteral("did onlyShowHostNames")));
        QCOMPARE(log.entries,
                 (QStringList{QStringLiteral("will OnlyShowHostNamesKeyName"), QStringLiteral("will onlyShowHostNames"),
                              QStringLiteral("did onlyShowHostNames"), QStringLiteral("did OnlyShowHostNamesKeyName")}));
        // The other program stored a text: it reads as the default.
        QVERIFY(node.onlyShowHostNames());
    }

    void theTextNodeAnnouncesOnlyItsStoredKeys()
    {
        TextConfigurationNode node(uniqueKey("Text"));
        AnnouncementLog log(node);
        node.setAutomaticSpellingCorrectionEnabled(false);
        QCOMPARE(log.entries, (QStringList{QStringLiteral("will AutomaticSpellingCorrectionEnabledKey"),
                                           QStringLiteral("did AutomaticSpellingCorrectionEnabledKey")}));
    }

    // The older single text of addresses becomes the list.
    void theOlderAddressSettingIsConverted_data()
    {
        QTest::addColumn<QVariant>("older");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<bool>("use");
        QTest::addColumn<bool>("converted");
        QTest::newRow("two addresses and a word") << QVariant(QStringLiteral("ann@example.org; bob@example.org, nobody"))
                                                  << QStringList{QStringLiteral("ann@example.org"), QStringLiteral("bob@example.org")} << true << true;
        QTest::newRow("only words") << QVariant(QStringLiteral("just some words")) << QStringList() << false << true;
        QTest::newRow("tabs around an address") << QVariant(QStringLiteral(",,\tcid@example.org\t;;"))
                                                << QStringList{QStringLiteral("cid@example.org")} << true << true;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << QStringList() << false << false;
        QTest::newRow("nothing") << QVariant() << QStringList() << false << false;
    }

    void theOlderAddressSettingIsConverted()
    {
        QFETCH(QVariant, older);
        QFETCH(QStringList, addresses);
        QFETCH(bool, use);
        QFETCH(bool, converted);
        const QString key = uniqueKey("Mail");
        {
            ElementConfigurationNode plain(key);
            plain.setValue(older, MailConfigurationNode::olderAddressKey);
        }
        MailConfigurationNode node(key);
        QCOMPARE(node.customAddresses(), addresses);
        QCOMPARE(node.useCustomAddresses(), use);
        QCOMPARE(node.containsValueForKey(MailConfigurationNode::customAddressesKey), converted);
        QCOMPARE(node.containsValueForKey(MailConfigurationNode::olderAddressKey), older.isValid() && !converted);
    }

    void awakeWithoutTheOlderSettingChangesNothing()
    {
        MailConfigurationNode node(uniqueKey("Mail"));
        node.setCustomAddresses({QStringLiteral("mine@example.org")});
        node.setUseCustomAddresses(true);
        AnnouncementLog log(node);
        node.awake();
        QVERIFY(log.entries.isEmpty());
        QCOMPARE(node.customAddresses(), QStringList{QStringLiteral("mine@example.org")});
    }

    // The unit of the locale: Fahrenheit for identifiers that end in "us".
    void systemDegreeUnitFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("unit");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << 1;
        QTest::newRow("es_US") << QLocale(QLocale::Spanish, QLocale::UnitedStates) << 1;
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << 2;
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << 2;
        QTest::newRow("C") << QLocale::c() << 2;
    }

    void systemDegreeUnitFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, unit);
        const LocaleScope scope(locale);
        QCOMPARE(WeatherElementConfigurationNode::systemDegreeUnit(), unit);
        WeatherElementConfigurationNode node(uniqueKey("Weather"));
        QCOMPARE(node.degreeUnit(), unit);
        QVERIFY(!node.containsValueForKey(WeatherElementConfigurationNode::degreeUnitKey));
    }

    // A stored unit lasts only while it differs from the locale's.
    void aStoredUnitEqualToTheLocalesIsRemovedOnRead_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<bool>("staysStored");
        QTest::newRow("Fahrenheit, as the locale") << qint64(1) << false;
        QTest::newRow("Celsius, unlike the locale") << qint64(2) << true;
    }

    void aStoredUnitEqualToTheLocalesIsRemovedOnRead()
    {
        QFETCH(qint64, stored);
        QFETCH(bool, staysStored);
        const LocaleScope scope(QLocale(QLocale::English, QLocale::UnitedStates));
        WeatherElementConfigurationNode node(uniqueKey("Weather"));
        node.setValue(stored, WeatherElementConfigurationNode::degreeUnitKey);
        AnnouncementLog log(node);
        QCOMPARE(node.degreeUnit(), int(stored));
        QCOMPARE(node.containsValueForKey(WeatherElementConfigurationNode::degreeUnitKey), staysStored);
        QCOMPARE(storedOnDisk(node, WeatherElementConfigurationNode::degreeUnitKey).isValid(), staysStored);
        // The removal is a write like any other, announced.
        QCOMPARE(log.entries.contains(QStringLiteral("did InternalDegreeUnit")), !staysStored);
    }

    void settingTheDegreeUnit()
    {
        const LocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
        WeatherElementConfigurationNode node(uniqueKey("Weather"));
        AnnouncementLog log(node);
        node.setDegreeUnit(WeatherElementConfigurationNode::Celsius);
        QVERIFY(log.entries.isEmpty());
        QVERIFY(!node.containsValueForKey(WeatherElementConfigurationNode::degreeUnitKey));

        node.setDegreeUnit(WeatherElementConfigurationNode::Fahrenheit);
        QCOMPARE(log.entries, (QStringList{QStringLiteral("will degreeUnit"), QStringLiteral("will InternalDegreeUnit"),
                                           QStringLiteral("did InternalDegreeUnit"), QStringLiteral("did degreeUnit")}));
        QCOMPARE(storedOnDisk(node, WeatherElementConfigurationNode::degreeUnitKey).toLongLong(), 1);
        QCOMPARE(node.degreeUnit(), 1);

        log.entries.clear();
        node.setDegreeUnit(WeatherElementConfigurationNode::Fahrenheit);
        QVERIFY(log.entries.isEmpty());
    }

    void theDefaultFontWithoutAStoredOne()
    {
        TextConfigurationNode node(uniqueKey("Text"));
        const QFont font = node.defaultFont();
        QCOMPARE(font, TextConfigurationNode::builtInDefaultFont());
        QCOMPARE(font.pointSizeF(), TextConfigurationNode::systemFontSize());
        if (QFontDatabase::hasFamily(TextConfigurationNode::preferredFontFamily))
            QCOMPARE(font.family(), TextConfigurationNode::preferredFontFamily);
        else
            QCOMPARE(font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    }

    void theDefaultFontFromStoredAttributes_data()
    {
        QTest::addColumn<QVariant>("attributes");
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("size");
        const QString builtIn = TextConfigurationNode::builtInDefaultFont().family();
        const qreal systemSize = TextConfigurationNode::systemFontSize();
        QTest::newRow("family and size") << QVariant(QVariantMap{{TextConfigurationNode::fontFamilyAttribute, QStringLiteral("DejaVu Serif")},
                                                                  {TextConfigurationNode::fontSizeAttribute, 18.0}})
                                         << QStringLiteral("DejaVu Serif") << 18.0;
        QTest::newRow("no size") << QVariant(QVariantMap{{TextConfigurationNode::fontFamilyAttribute, QStringLiteral("DejaVu Serif")}})
                                 << QStringLiteral("DejaVu Serif") << systemSize;
        QTest::newRow("no family") << QVariant(QVariantMap{{TextConfigurationNode::fontSizeAttribute, 18.0}}) << builtIn << systemSize;
        QTest::newRow("not a dictionary") << QVariant(QStringLiteral("Helvetica 12")) << builtIn << systemSize;
        QTest::newRow("zero size") << QVariant(QVariantMap{{TextConfigurationNode::fontFamilyAttribute, QStringLiteral("DejaVu Serif")},
                                                            {TextConfigurationNode::fontSizeAttribute, 0.0}})
                                   << builtIn << systemSize;
    }

    void theDefaultFontFromStoredAttributes()
    {
        QFETCH(QVariant, attributes);
        QFETCH(QString, family);
        QFETCH(qreal, size);
        TextConfigurationNode node(uniqueKey("Text"));
        node.setValue(attributes, TextConfigurationNode::defaultFontAttributesKey);
        const QFont font = node.defaultFont();
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pointSizeF(), size);
    }

    void theDefaultFontReadsBackAsWritten()
    {
        TextConfigurationNode writer(uniqueKey("Text"));
        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPointSizeF(15.5);
        chosen.setItalic(true);
        chosen.setWeight(QFont::Bold);
        writer.setDefaultFont(chosen);
        const QFont read = TextConfigurationNode(writer.domain()).defaultFont();
        QCOMPARE(read.family(), chosen.family());
        QCOMPARE(read.pointSizeF(), 15.5);
        QVERIFY(read.italic());
        QCOMPARE(read.weight(), QFont::Bold);
    }
};

LORVENDALE_TEST_MAIN(ElementConfigurationNodesTest)
#include "tst_elementconfigurationnodes.moc"
