#include "support/TestEnvironment.h"

#include "MacOS/shell/errors/Error.h"

#include "platform/appkit/ErrorPresentation.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class RecoveryErrorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anErrorDescribesItselfInItsOwnDomain()
    {
        const Error error(QStringLiteral("The image could not be loaded."), QStringLiteral("Choose another file."));
        QCOMPARE(error.domain(), QStringLiteral("Error"));
        QCOMPARE(error.code(), 0);
        QCOMPARE(error.localizedDescription(), QStringLiteral("The image could not be loaded."));
        QCOMPARE(error.localizedRecoverySuggestion(), QStringLiteral("Choose another file."));
        QVERIFY(appkit::recoveryAttempter(error));
    }

    void optionsAreOfferedOnlyWithASuggestion()
    {
        Error withoutSuggestion(QStringLiteral("Failed"));
        withoutSuggestion.addRecoveryOption(QStringLiteral("Retry"), [] { return std::optional<bool>(true); });
        QVERIFY(withoutSuggestion.recoveryOptions().isEmpty());
        QCOMPARE(appkit::presentedOptions(withoutSuggestion).size(), 1);

        Error withSuggestion(QStringLiteral("Failed"), QStringLiteral("Try again."));
        const foundation::Error copy = withSuggestion;
        withSuggestion.addRecoveryOption(QStringLiteral("Retry"), [] { return std::optional<bool>(true); });
        withSuggestion.addRecoveryOption(QStringLiteral("Cancel"));
        // Options added later show in every copy.
        QCOMPARE(appkit::presentedOptions(copy), (QStringList{QStringLiteral("Retry"), QStringLiteral("Cancel")}));
    }

    void pickingAnOptionRunsItsAction_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("recovered");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("action answering yes") << 0 << true << QStringList{QStringLiteral("retry")};
        QTest::newRow("action answering no") << 1 << false << QStringList{QStringLiteral("skip")};
        QTest::newRow("action without a truth value") << 2 << false << QStringList{QStringLiteral("log")};
        QTest::newRow("option without action") << 3 << false << QStringList{};
        QTest::newRow("index past the options") << 4 << false << QStringList{};
        QTest::newRow("negative index") << -1 << false << QStringList{};
    }

    void pickingAnOptionRunsItsAction()
    {
        QFETCH(int, option);
        QFETCH(bool, recovered);
        QFETCH(QStringList, calls);
        QStringList made;
        Error error(QStringLiteral("Failed"), QStringLiteral("Pick one."));
        error.addRecoveryOption(QStringLiteral("Retry"), [&] {
            made << QStringLiteral("retry");
            return std::optional<bool>(true);
        });
        error.addRecoveryOption(QStringLiteral("Skip"), [&] {
            made << QStringLiteral("skip");
            return std::optional<bool>(false);
        });
        error.addRecoveryOption(QStringLiteral("Log"), [&] {
            made << QStringLiteral("log");
            return std::optional<bool>();
        });
        error.addRecoveryOption(QStringLiteral("Cancel"));
        QCOMPARE(error.attemptRecovery(option), recovered);
        QCOMPARE(made, calls);

        // The sheet form tells the delegate, with the caller's context.
        int context = 0;
        bool told = !recovered;
        error.attemptRecovery(option, [&](bool result, void* info) {
            told = result;
            QCOMPARE(info, &context);
        }, &context);
        QCOMPARE(told, recovered);
    }

    void anOptionWithoutTitleIsRefused()
    {
        Error error(QStringLiteral("Failed"), QStringLiteral("Pick one."));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("recovery title is NULL$")));
        error.addRecoveryOption(QString(), [] { return std::optional<bool>(true); });
        QVERIFY(error.recoveryOptions().isEmpty());
    }

    void thePresentationOffersTheOptionsAndRunsThePickedOne()
    {
        appkit::Window document;
        document.show();
        int retries = 0;
        Error error(QStringLiteral("The photo could not be read."), QStringLiteral("Try once more."));
        error.addRecoveryOption(QStringLiteral("Try Again"), [&] {
            ++retries;
            return std::optional<bool>(true);
        });
        error.addRecoveryOption(QStringLiteral("Cancel"));
        std::optional<bool> result;
        appkit::presentErrorSheet(error, &document, [&](bool recovered) { result = recovered; });
        appkit::Window* sheet = appkit::attachedSheet(&document);
        QVERIFY(sheet);
        auto* box = sheet->findChild<QMessageBox*>();
        QCOMPARE(box->informativeText(), QStringLiteral("Try once more."));
        QStringList titles;
        for (QAbstractButton* button : box->buttons())
            titles << button->text();
        titles.sort();
        QCOMPARE(titles, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Try Again")}));
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QStringLiteral("Try Again"))
                button->click();
        }
        QCOMPARE(result, std::optional<bool>(true));
        QCOMPARE(retries, 1);

        // The application-modal form.
        QTimer::singleShot(0, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* modal = qobject_cast<QMessageBox*>(widget);
                if (!modal || !modal->isVisible())
                    continue;
                for (QAbstractButton* button : modal->buttons()) {
                    if (button->text() == QStringLiteral("Cancel"))
                        button->click();
                }
            }
        });
        QVERIFY(!appkit::presentError(error));
        QCOMPARE(retries, 1);
    }
};

LORVENDALE_TEST_MAIN(RecoveryErrorTest)
#include "tst_recoveryerror.moc"
