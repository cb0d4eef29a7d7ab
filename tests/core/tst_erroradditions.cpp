#include "support/TestEnvironment.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/ExceptionAdditions.h"
#include "Core/logging/LoggingAdditions.h"

#include <QApplication>
#include <QtTest>

using foundation::Error;
namespace ErrorKey = foundation::ErrorKey;

namespace {

Error described(const QString& text, QVariantMap more = {})
{
    return ErrorAdditions::errorWithDescription(text, 0, std::move(more));
}

// Two children under the underlying errors; the second holds a grandchild.
Error tree()
{
    const Error grandchild = described(QStringLiteral("grandchild"));
    const Error first = described(QStringLiteral("first child"));
    const Error second = described(QStringLiteral("second child"),
        {{ErrorAdditions::underlyingErrorsKey, ErrorAdditions::errorListValue({grandchild})}});
    return ErrorAdditions::errorWithUserInfo({{ErrorKey::LocalizedDescription, QStringLiteral("top")},
        {ErrorAdditions::underlyingErrorsKey, ErrorAdditions::errorListValue({first, second})}});
}

class Subject : public LoggingAdditions {
public:
    QString description() const override { return QStringLiteral("Subject"); }
};

} // namespace

class ErrorAdditionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorWithUserInfoIsOurDomainCodeOne()
    {
        const Error error = ErrorAdditions::errorWithUserInfo({{QStringLiteral("k"), 1}});
        QCOMPARE(error.domain(), QStringLiteral("Lorvendale"));
        QCOMPARE(error.code(), 1);
        QCOMPARE(error.userInfo().value(QStringLiteral("k")).toInt(), 1);
    }

    void descriptions_data()
    {
        QTest::addColumn<Error>("error");
        QTest::addColumn<bool>("topMost");
        QTest::addColumn<bool>("userFriendly");
        QTest::addColumn<QString>("expected");

        const Error bare(QStringLiteral("Lorvendale"), 0);
        QTest::newRow("bare, without own description") << bare << false << false << "";
        QTest::newRow("bare, user-friendly") << bare << false << true << "";
        QTest::newRow("tree, technical") << tree() << true << false
                                         << "top\n1) first child\n2) second child\n1) grandchild";
        QTest::newRow("tree, user-friendly") << tree() << true << true << "top\nThere are 2 underlying errors.";
        QTest::newRow("tree, without own description") << tree() << false << true << "There are 2 underlying errors.";

        const Error empty = ErrorAdditions::errorWithUserInfo({{ErrorKey::LocalizedDescription, QStringLiteral("top")},
            {ErrorAdditions::underlyingErrorsKey, ErrorAdditions::errorListValue({})},
            {ErrorKey::DetailedErrors, ErrorAdditions::errorListValue({})}});
        QTest::newRow("empty child lists, technical") << empty << true << false << "top";
        QTest::newRow("empty child lists, user-friendly") << empty << true << true << "top";

        const Error validation = ErrorAdditions::errorWithUserInfo({{ErrorKey::LocalizedDescription, QStringLiteral("invalid")},
            {ErrorKey::LocalizedFailureReason, QStringLiteral("date is missing")},
            {ErrorKey::ValidationObject, QStringLiteral("<Day 3>")},
            {ErrorKey::DetailedErrors, ErrorAdditions::errorListValue({described(QStringLiteral("a")), described(QStringLiteral("b"))})}});
        QTest::newRow("validation, technical") << validation << true << false << "invalid\ndate is missing\nObject: <Day 3>\n1) a\n2) b";
        QTest::newRow("validation, user-friendly") << validation << true << true << "invalid\ndate is missing\nThere are 2 detailed errors.";

        const Error wrapped = described(QStringLiteral("outer"), {{ErrorKey::UnderlyingError, QVariant::fromValue(described(QStringLiteral("inner")))}});
        QTest::newRow("underlying error, unnumbered") << wrapped << true << true << "outer\ninner";

        const Error both = ErrorAdditions::errorWithUserInfo({{ErrorKey::LocalizedDescription, QStringLiteral("both")},
            {ErrorKey::DetailedErrors, ErrorAdditions::errorListValue({described(QStringLiteral("d"))})},
            {ErrorAdditions::underlyingErrorsKey, ErrorAdditions::errorListValue({described(QStringLiteral("u"))})}});
        QTest::newRow("detailed before underlying") << both << true << false << "both\n1) d\n1) u";
    }

    void descriptions()
    {
        QFETCH(Error, error);
        QFETCH(bool, topMost);
        QFETCH(bool, userFriendly);
        QFETCH(QString, expected);
        QCOMPARE(ErrorAdditions::recursiveDescription(error, topMost, userFriendly), expected);
    }

    void caughtExceptionsShowTheirStackOnlyInTechnicalMode()
    {
        const foundation::Exception caught(QStringLiteral("FetchFailed"), QStringLiteral("the store answered with an error"));
        const Error error = described(QStringLiteral("load failed"), {{ErrorAdditions::underlyingExceptionKey, QVariant::fromValue(caught)}});
        QCOMPARE(ErrorAdditions::recursiveDescription(error, true, true), QStringLiteral("load failed\nthe store answered with an error"));
        const QString technical = ErrorAdditions::recursiveDescription(error, true, false);
        QVERIFY(technical.startsWith(QStringLiteral("load failed\n") + ExceptionAdditions::descriptionWithCallStack(caught)));
        QVERIFY(technical.count(QLatin1Char('\n')) > 2);
    }

    void loggedAndDeliveredErrors()
    {
        const Subject subject;
        QTest::ignoreMessage(QtWarningMsg, "Subject: top\n1) first child\n2) second child\n1) grandchild");
        ErrorAdditions::logRecursiveDescriptionForObject(tree(), subject);

        Error out;
        ErrorAdditions::deliver(described(QStringLiteral("given back")), &out, subject);
        QCOMPARE(out.localizedDescription(), QStringLiteral("given back"));
        QTest::ignoreMessage(QtWarningMsg, "Subject: logged instead");
        ErrorAdditions::deliver(described(QStringLiteral("logged instead")), nullptr, subject);
    }
};

LORVENDALE_TEST_MAIN(ErrorAdditionsTest)
#include "tst_erroradditions.moc"
