#include "support/TestEnvironment.h"

#include "platform/system/DesktopEntry.h"
#include "platform/system/LoginItems.h"
#include "platform/system/StandardLocations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

using sys::LoginItem;
using sys::LoginItems;
namespace DesktopEntry = sys::DesktopEntry;

class LoginItemsTest : public QObject {
    Q_OBJECT

private:
    static void writeFile(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QStringList programPaths(const LoginItems& items)
    {
        QStringList paths;
        const QList<LoginItem> found = items.items().value();
        for (const LoginItem& item : found)
            paths.append(item.programPath);
        return paths;
    }

private Q_SLOTS:
    void init()
    {
        QDir(sys::StandardLocations::autostartDirectory()).removeRecursively();
    }

    void quotesExecArguments_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << QStringLiteral("/opt/lorvendale/LorvendaleAgent") << QStringLiteral("/opt/lorvendale/LorvendaleAgent");
        QTest::newRow("space") << QStringLiteral("/home/a b/LorvendaleAgent") << QStringLiteral("\"/home/a b/LorvendaleAgent\"");
        QTest::newRow("double quote") << QStringLiteral("/x\"y") << QStringLiteral("\"/x\\\"y\"");
        QTest::newRow("dollar and backtick") << QStringLiteral("/$HOME/`id`") << QStringLiteral("\"/\\$HOME/\\`id\\`\"");
        QTest::newRow("backslash") << QStringLiteral("/a\\b") << QStringLiteral("\"/a\\\\b\"");
        QTest::newRow("percent") << QStringLiteral("/100%") << QStringLiteral("/100%%");
        QTest::newRow("semicolon and ampersand") << QStringLiteral("/a;b&c") << QStringLiteral("\"/a;b&c\"");
        QTest::newRow("single quote") << QStringLiteral("/it's") << QStringLiteral("\"/it's\"");
        QTest::newRow("empty") << QString() << QStringLiteral("\"\"");
    }

    void quotesExecArguments()
    {
        QFETCH(QString, argument);
        QFETCH(QString, quoted);
        QCOMPARE(DesktopEntry::quoteExecArgument(argument), quoted);
        const std::optional<QStringList> back = DesktopEntry::splitExecCommand(DesktopEntry::execCommand({argument, QStringLiteral("-db")}));
        QVERIFY(back.has_value());
        QCOMPARE(*back, (QStringList{argument, QStringLiteral("-db")}));
    }

    void readsExecValuesOfOtherPrograms_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("command");
        QTest::newRow("field codes are left out") << QStringLiteral("/usr/bin/editor %U --flag") << QStringList{QStringLiteral("/usr/bin/editor"), QStringLiteral("--flag")};
        QTest::newRow("escaped space of the string type") << QStringLiteral("\"/a\\sb/c\"") << QStringList{QStringLiteral("/a b/c")};
        QTest::newRow("string escape of a quoting backslash") << QStringLiteral("\"/x\\\\\"y\"") << QStringList{QStringLiteral("/x\"y")};
        QTest::newRow("several blanks") << QStringLiteral("a   b") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("quotes inside a word") << QStringLiteral("a\"b c\"d") << QStringList{QStringLiteral("ab cd")};
    }

    void readsExecValuesOfOtherPrograms()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, command);
        const std::optional<QStringList> read = DesktopEntry::splitExecCommand(DesktopEntry::unescapeValue(value));
        QVERIFY(read.has_value());
        QCOMPARE(*read, command);
    }

    void readsOnlyTheMainGroupsKeys_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("keys");
        QTest::newRow("plain") << QByteArray("[Desktop Entry]\nName=Editor\n") << QStringLiteral("Editor") << 1;
        QTest::newRow("blanks around key and value") << QByteArray("[Desktop Entry]\n  Name =  Editor  \n") << QStringLiteral("Editor") << 1;
        QTest::newRow("string escapes") << QByteArray("[Desktop Entry]\nName=\\sA\\tB\\\\\n") << QStringLiteral(" A\tB\\") << 1;
        QTest::newRow("the last of a repeated key") << QByteArray("[Desktop Entry]\nName=One\nName=Two\n") << QStringLiteral("Two") << 1;
        QTest::newRow("comments and lines without a key") << QByteArray("# Name=Comment\n[Desktop Entry]\n#Name=x\n=y\nz\nName=Editor\n") << QStringLiteral("Editor") << 1;
        QTest::newRow("keys before any group") << QByteArray("Name=Loose\n[Desktop Entry]\nType=Application\n") << QString() << 1;
        QTest::newRow("keys of an action group") << QByteArray("[Desktop Entry]\nName=Editor\n[Desktop Action new]\nName=New\nExec=x\n") << QStringLiteral("Editor") << 1;
        QTest::newRow("no main group") << QByteArray("[Other]\nName=Editor\n") << QString() << 0;
        QTest::newRow("utf-8") << QByteArray("[Desktop Entry]\nName=Caf\xc3\xa9\n") << QStringLiteral("Caf\u00e9") << 1;
    }

    void readsOnlyTheMainGroupsKeys()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, name);
        QFETCH(int, keys);
        const QHash<QByteArray, QString> values = DesktopEntry::mainGroupValues(text);
        QCOMPARE(values.value("Name"), name);
        QCOMPARE(values.size(), keys);
    }

    void brokenQuotingNamesNoProgram()
    {
        QVERIFY(!DesktopEntry::splitExecCommand(QStringLiteral("\"/a b")).has_value());
        const std::optional<LoginItem> item = LoginItems::parseEntry("[Desktop Entry]\nType=Application\nExec=\"/a b\n", QStringLiteral("/x.desktop"));
        QVERIFY(item.has_value());
        QVERIFY(item->programPath.isEmpty());
    }

    void writesAnEnabledEntryThatIsNeverHidden()
    {
        const LoginItems items;
        const QString program = QStringLiteral("/opt/Lorvendale Diary/LorvendaleAgent");
        QVERIFY(items.add(program));
        const QString entryPath = sys::StandardLocations::autostartDirectory() + QStringLiteral("/LorvendaleAgent.desktop");
        const QByteArray text = readFile(entryPath);
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("Type=Application\n"));
        QVERIFY(text.contains("Name=LorvendaleAgent\n"));
        QVERIFY(text.contains("Exec=\"/opt/Lorvendale Diary/LorvendaleAgent\"\n"));
        QVERIFY(text.contains("X-GNOME-Autostart-enabled=true\n"));
        QVERIFY(!text.contains("Hidden"));
        QCOMPARE(programPaths(items), QStringList{program});
    }

    void argumentsRoundTrip()
    {
        const LoginItems items;
        QVERIFY(items.add(QStringLiteral("/opt/x/LorvendaleAgent"), {QStringLiteral("-db"), QStringLiteral("a \"b\" $c")}));
        const QList<LoginItem> found = items.items().value();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().arguments, (QStringList{QStringLiteral("-db"), QStringLiteral("a \"b\" $c")}));
    }

    void switchedOffEntriesAreNotLoginItems_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("counts");
        QTest::newRow("enabled") << QByteArray("[Desktop Entry]\nType=Application\nExec=/usr/bin/a\n") << true;
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nType=Application\nExec=/usr/bin/a\nHidden=true\n") << false;
        QTest::newRow("not hidden") << QByteArray("[Desktop Entry]\nType=Application\nExec=/usr/bin/a\nHidden=false\n") << true;
        QTest::newRow("gnome disabled") << QByteArray("[Desktop Entry]\nExec=/usr/bin/a\nX-GNOME-Autostart-enabled=false\n") << false;
        QTest::newRow("link entry") << QByteArray("[Desktop Entry]\nType=Link\nURL=https://example.invalid\n") << false;
        QTest::newRow("keys of another group") << QByteArray("[Desktop Action x]\nHidden=true\n[Desktop Entry]\nExec=/usr/bin/a\n") << true;
    }

    void switchedOffEntriesAreNotLoginItems()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, counts);
        QCOMPARE(LoginItems::parseEntry(text, QStringLiteral("/e.desktop")).has_value(), counts);
    }

    void addingDoesNotOverwriteAnotherProgramsEntry()
    {
        const QString autostart = sys::StandardLocations::autostartDirectory();
        const QByteArray foreign = "[Desktop Entry]\nType=Application\nExec=/usr/bin/other-tool\n";
        writeFile(autostart + QStringLiteral("/LorvendaleAgent.desktop"), foreign);
        const LoginItems items;
        QVERIFY(items.add(QStringLiteral("/opt/x/LorvendaleAgent")));
        QCOMPARE(readFile(autostart + QStringLiteral("/LorvendaleAgent.desktop")), foreign);
        QVERIFY(QFile::exists(autostart + QStringLiteral("/LorvendaleAgent-2.desktop")));
        QStringList paths = programPaths(items);
        paths.sort();
        QCOMPARE(paths, (QStringList{QStringLiteral("/opt/x/LorvendaleAgent"), QStringLiteral("/usr/bin/other-tool")}));
    }

    void addingReplacesASwitchedOffEntryOfTheSameName()
    {
        const QString entry = sys::StandardLocations::autostartDirectory() + QStringLiteral("/LorvendaleAgent.desktop");
        writeFile(entry, "[Desktop Entry]\nType=Application\nExec=/opt/x/LorvendaleAgent\nHidden=true\n");
        const LoginItems items;
        QVERIFY(programPaths(items).isEmpty());
        QVERIFY(items.add(QStringLiteral("/opt/x/LorvendaleAgent")));
        QVERIFY(!readFile(entry).contains("Hidden"));
        QCOMPARE(programPaths(items), QStringList{QStringLiteral("/opt/x/LorvendaleAgent")});
    }

    void removesOnlyEntriesOfItsFolder()
    {
        const LoginItems items;
        QVERIFY(items.add(QStringLiteral("/opt/x/LorvendaleAgent")));
        const LoginItem item = items.items().value().first();
        QVERIFY(items.remove(item));
        QVERIFY(items.items().value().isEmpty());

        const QString outside = testsupport::homePath() + QStringLiteral("/elsewhere.desktop");
        writeFile(outside, "[Desktop Entry]\nExec=/a\n");
        QString why;
        QVERIFY(!items.remove(LoginItem{outside, QStringLiteral("/a"), {}}, &why));
        QVERIFY(QFile::exists(outside));
        QVERIFY(!why.isEmpty());
    }

    void relativeProgramsAndUnreadableFolders()
    {
        const LoginItems items;
        QVERIFY(!items.add(QStringLiteral("LorvendaleAgent")));
        QVERIFY(items.items().value().isEmpty()); // a missing folder is an empty list

        const QString notAFolder = testsupport::homePath() + QStringLiteral("/plain-file");
        writeFile(notAFolder, "x");
        const LoginItems broken(notAFolder);
        QString why;
        QVERIFY(!broken.items(&why).has_value());
        QVERIFY(!why.isEmpty());
        QVERIFY(!broken.add(QStringLiteral("/opt/x/LorvendaleAgent")));
    }
};

LORVENDALE_TEST_MAIN(LoginItemsTest)
#include "tst_loginitems.moc"
