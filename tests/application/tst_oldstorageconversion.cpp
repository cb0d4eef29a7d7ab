#include "support/TestEnvironment.h"

#include "MacOS/shell/application/OldStorageConversion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(contents);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The conversion of the oldest storage never costs the current diary.
class OldStorageConversionTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_support;

    QString store() const { return m_support->filePath(QStringLiteral("Database.noindex")); }
    QString storeFile() const { return store() + QStringLiteral("/Store.data"); }
    QString oldFile() const { return m_support->filePath(OldStorageConversion::oldStorageFileName); }

    OldStorageConversion conversion(const QString& converter) const { return OldStorageConversion(m_support->path(), store(), converter); }

private Q_SLOTS:
    void init()
    {
        m_support = std::make_unique<QTemporaryDir>();
        writeFile(storeFile(), "current diary");
    }

    void itIsNeededOnlyForAnOldFile()
    {
        QVERIFY(!conversion(QStringLiteral("/bin/true")).isNeeded());
        writeFile(oldFile(), "image");
        QVERIFY(conversion(QStringLiteral("/bin/true")).isNeeded());
    }

    void aFailedConversionPutsTheDiaryBack()
    {
        writeFile(oldFile(), "image");
        OldStorageConversion failing = conversion(QStringLiteral("/bin/false"));
        QVERIFY(!failing.run());
        QCOMPARE(failing.exitCode(), 1);
        QCOMPARE(readFile(storeFile()), QByteArray("current diary"));
        QVERIFY(!QFileInfo::exists(failing.setAsidePath()));
    }

    void aConverterThatCannotStartFailsToo()
    {
        OldStorageConversion missing = conversion(m_support->filePath(QStringLiteral("LorvendaleMigration")));
        QVERIFY(!missing.run());
        QCOMPARE(missing.exitCode(), -1);
        QCOMPARE(readFile(storeFile()), QByteArray("current diary"));
    }

    void theProgramsOwnConverterFailsAndSaysWhy()
    {
        QProcess converter;
        converter.start(QStringLiteral(LORVENDALE_MIGRATION_PROGRAM), {});
        QVERIFY(converter.waitForFinished());
        QVERIFY(converter.exitCode() != 0);
        QVERIFY(converter.readAllStandardError().contains("cannot be converted on this system"));
    }

    void aSuccessfulConversionReplacesTheDiary()
    {
        OldStorageConversion succeeding = conversion(QStringLiteral("/bin/true"));
        QVERIFY(succeeding.run());
        QCOMPARE(succeeding.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(succeeding.setAsidePath()));
    }

    void aDiaryLeftAsideByAnInterruptedRunComesBackFirst()
    {
        OldStorageConversion failing = conversion(QStringLiteral("/bin/false"));
        QVERIFY(QDir().rename(store(), failing.setAsidePath()));
        QVERIFY(!failing.run());
        QCOMPARE(readFile(storeFile()), QByteArray("current diary"));
    }

    void twoDiariesAreNeverMerged()
    {
        OldStorageConversion succeeding = conversion(QStringLiteral("/bin/true"));
        writeFile(succeeding.setAsidePath() + QStringLiteral("/Store.data"), "older diary");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a diary set aside by an earlier conversion remains")));
        QVERIFY(!succeeding.run());
        QCOMPARE(readFile(storeFile()), QByteArray("current diary"));
        QCOMPARE(readFile(succeeding.setAsidePath() + QStringLiteral("/Store.data")), QByteArray("older diary"));
    }
};

LORVENDALE_TEST_MAIN(OldStorageConversionTest)
#include "tst_oldstorageconversion.moc"
