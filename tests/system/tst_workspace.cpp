#include "support/RecordingWorkspace.h"
#include "support/TestEnvironment.h"

#include "platform/system/Workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

// Opening addresses, files and applications through the desktop.
class WorkspaceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyWebAddressesOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QStringLiteral("https://example.org/a?b=c") << true;
        QTest::newRow("http, capitals") << QStringLiteral("HTTP://example.org/") << true;
        QTest::newRow("a local file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("a script") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("mail") << QStringLiteral("mailto:ada@example.org") << false;
        QTest::newRow("another program's scheme") << QStringLiteral("ssh://example.org") << false;
        QTest::newRow("http without a host") << QStringLiteral("http:///path") << false;
        QTest::newRow("nothing") << QString() << false;
    }

    void onlyWebAddressesOpen()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        testsupport::RecordingWorkspace workspace;
        QCOMPARE(workspace.openURL(QUrl(address)), opened);
        QCOMPARE(workspace.opened.size(), opened ? 1 : 0);
    }

    void onlyFilesInsideTheFolderOpen()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath(QStringLiteral("files"));
        const QString folder = QDir(root.path()).filePath(QStringLiteral("files"));
        const QString inside = QDir(folder).filePath(QStringLiteral("1.emlx"));
        const QString outside = QDir(root.path()).filePath(QStringLiteral("secret.txt"));
        writeFile(inside, "message");
        writeFile(outside, "secret");
        // A link inside that leads outside is outside.
        const QString link = QDir(folder).filePath(QStringLiteral("2.emlx"));
        QVERIFY(QFile::link(outside, link));

        testsupport::RecordingWorkspace workspace;
        QVERIFY(workspace.openFile(inside, folder));
        QVERIFY(!workspace.openFile(outside, folder));
        QVERIFY(!workspace.openFile(link, folder));
        QVERIFY(!workspace.openFile(QDir(folder).filePath(QStringLiteral("../secret.txt")), folder));
        QVERIFY(!workspace.openFile(folder, folder));
        QCOMPARE(workspace.opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(inside).canonicalFilePath())});
    }

    void applicationsAreFoundByEntryNameWindowClassOrProgram()
    {
        QTemporaryDir applications;
        writeFile(QDir(applications.path()).filePath(QStringLiteral("org.example.Editor.desktop")),
                  "[Desktop Entry]\nType=Application\nName=Editor\nExec=/usr/bin/editor %U\n");
        writeFile(QDir(applications.path()).filePath(QStringLiteral("browser.desktop")),
                  "[Desktop Entry]\nType=Application\nName=Browser\nExec=\"/opt/web browser/run\" --private\nStartupWMClass=Navigator\n");
        writeFile(QDir(applications.path()).filePath(QStringLiteral("hidden.desktop")),
                  "[Desktop Entry]\nType=Application\nName=Hidden\nExec=/usr/bin/hidden\nHidden=true\n");
        testsupport::RecordingWorkspace workspace;
        workspace.folders = {applications.path()};
        QVERIFY(workspace.absolutePathForApplicationIdentifier(QStringLiteral("org.example.Editor")).endsWith(QStringLiteral("org.example.Editor.desktop")));
        const QString browser = workspace.absolutePathForApplicationIdentifier(QStringLiteral("navigator"));
        QVERIFY(browser.endsWith(QStringLiteral("browser.desktop")));
        QCOMPARE(workspace.absolutePathForApplicationIdentifier(QStringLiteral("run")), browser);
        QVERIFY(workspace.absolutePathForApplicationIdentifier(QStringLiteral("hidden")).isEmpty());
        QVERIFY(workspace.absolutePathForApplicationIdentifier(QStringLiteral("../browser")).isEmpty());

        QVERIFY(workspace.launchApplication(browser));
        QCOMPARE(workspace.started, (QList<QStringList>{{QStringLiteral("/opt/web browser/run"), QStringLiteral("--private")}}));
        QVERIFY(!workspace.startCommand({QStringLiteral("editor"), QStringLiteral("x")}));
        QCOMPARE(workspace.started.size(), 1);
    }
};

LORVENDALE_TEST_MAIN(WorkspaceTest)
#include "tst_workspace.moc"
