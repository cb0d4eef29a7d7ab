#include "support/TestEnvironment.h"

#include "Core/logging/LoggingAdditions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

class Chatty : public LoggingAdditions {
public:
    QString description() const override { return QStringLiteral("Chatty"); }
};

class Recorder : public LoggingAdditions {
public:
    QString description() const override { return QStringLiteral("Recorder"); }
    void info(const QString& message) const override { infos.append(message); }
    mutable QStringList infos;
};

} // namespace

class LoggingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesNameTheReceiver()
    {
        const Chatty chatty;
        QTest::ignoreMessage(QtInfoMsg, "Chatty: 3 items in day 2009-01-01");
        chatty.log(QStringLiteral("%d items in day %@"), 3, QStringLiteral("2009-01-01"));
        QTest::ignoreMessage(QtWarningMsg, "Chatty: could not save: disk full");
        chatty.error(QStringLiteral("could not save: %@"), QStringLiteral("disk full"));
        QTest::ignoreMessage(QtInfoMsg, "CoreDatabase: class line");
        ClassLogger(QStringLiteral("CoreDatabase")).log(QStringLiteral("class line"));
    }

    void missingMessages()
    {
        const Chatty chatty;
        QTest::ignoreMessage(QtInfoMsg, "Chatty: (no message string)");
        chatty.log(QString());
        QTest::ignoreMessage(QtWarningMsg, "Chatty: (null)");
        chatty.error(QString());
    }

    void defaultDescriptionNamesTheClass()
    {
        const Chatty chatty;
        const LoggingAdditions& plain = chatty;
        QCOMPARE(plain.description(), QStringLiteral("Chatty"));
        const Recorder recorder;
        QVERIFY(static_cast<const LoggingAdditions&>(recorder).LoggingAdditions::description().startsWith(QStringLiteral("<(anonymous namespace)::Recorder: 0x")));
    }

    void infoIsSilentButThrowInfoStillRaises()
    {
        const Chatty chatty;
        chatty.info(QStringLiteral("nothing to see"));
        try {
            chatty.throwInfo(QStringLiteral("stop %d"), 1);
            QFAIL("throwInfo returned");
        } catch (const foundation::Exception& e) {
            QCOMPARE(e.name(), QStringLiteral("stop 1"));
            QVERIFY(e.reason().isEmpty());
            QVERIFY(e.userInfo().isEmpty());
        }
        const Recorder recorder;
        QVERIFY_THROWS_EXCEPTION(foundation::Exception, recorder.throwInfo(QStringLiteral("noted %@"), QStringLiteral("here")));
        QCOMPARE(recorder.infos, QStringList{QStringLiteral("noted here")});
    }

    void throwErrorLogsPercentSignsLiterally()
    {
        const Chatty chatty;
        QTest::ignoreMessage(QtWarningMsg, "Chatty: bad value %d in 100%");
        try {
            chatty.throwError(QStringLiteral("bad value %@ in 100%%"), QStringLiteral("%d"));
            QFAIL("throwError returned");
        } catch (const foundation::Exception& e) {
            QCOMPARE(e.name(), QStringLiteral("bad value %d in 100%"));
            QVERIFY(!e.callStackSymbols().isEmpty());
        }
    }

    void appendStringOnlyToExistingFiles()
    {
        const QString path = QDir::tempPath() + QStringLiteral("/append.log");
        LoggingAdditions::appendStringToFilePath(QStringLiteral("lost"), path);
        QVERIFY(!QFile::exists(path));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("first\n");
        }
        LoggingAdditions::appendStringToFilePath(QStringLiteral("zweite Zeile ü\n"), path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("first\nzweite Zeile ü\n"));
    }
};

LORVENDALE_TEST_MAIN(LoggingTest)
#include "tst_logging.moc"
