#include "support/TestEnvironment.h"

#include "platform/appkit/ErrorPresentation.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"

#include <QApplication>
#include <QMessageBox>
#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace appkit;

class SheetsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sheetsOnOneWindowComeOneAfterTheOther()
    {
        Window document;
        document.resize(600, 400);
        document.show();
        Window first;
        Window second;
        QStringList events;
        beginSheet(&first, &document, [&](int code, SheetEnd) { events << QStringLiteral("first ended %1").arg(code); }, [&] { events << QStringLiteral("first shown"); });
        beginSheet(&second, &document, [&](int code, SheetEnd) { events << QStringLiteral("second ended %1").arg(code); }, [&] { events << QStringLiteral("second shown"); });
        QCOMPARE(attachedSheet(&document), &first);
        QVERIFY(first.isVisible());
        QVERIFY(!second.isVisible());
        QVERIFY(isSheetRunning(&second));
        QCOMPARE(first.windowModality(), Qt::WindowModal);

        endSheet(&first, 3);
        QVERIFY(!first.isVisible());
        QCOMPARE(attachedSheet(&document), &second);
        QVERIFY(second.isVisible());
        endSheet(&second, ModalResponseStop);
        QCOMPARE(attachedSheet(&document), nullptr);
        QCOMPARE(events, (QStringList{QStringLiteral("first shown"), QStringLiteral("first ended 3"), QStringLiteral("second shown"),
                             QStringLiteral("second ended -1000")}));
        // A sheet that no longer runs ends nothing.
        endSheet(&second, 1);
        QCOMPARE(events.size(), 4);
    }

    void closingASheetWindowStopsIt()
    {
        Window document;
        document.show();
        Window sheet;
        int code = 0;
        beginSheet(&sheet, &document, [&](int returnCode, SheetEnd) { code = returnCode; });
        sheet.close();
        QCOMPARE(code, ModalResponseStop);
        QVERIFY(!isSheetRunning(&sheet));
    }

    void aSheetThatGoesAwayLetsTheNextOneIn()
    {
        Window document;
        document.show();
        auto* first = new Window;
        Window second;
        beginSheet(first, &document);
        beginSheet(&second, &document);
        delete first;
        QCOMPARE(attachedSheet(&document), &second);
        endSheet(&second, 0);
    }

    void aDocumentWindowThatGoesAwayEndsItsSheets_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }

    void aDocumentWindowThatGoesAwayEndsItsSheets()
    {
        QFETCH(bool, destroyed);
        auto document = std::make_unique<Window>();
        document->show();
        Window other;
        other.show();
        QPointer<Window> shown = new Window;
        QPointer<Window> waiting = new Window;
        Window elsewhere;
        QStringList events;
        const auto noting = [&events](const QString& name) {
            return [&events, name](int code, SheetEnd why) {
                events << QStringLiteral("%1 %2%3").arg(name).arg(code).arg(why == SheetEnd::DocumentWindowGone ? QStringLiteral(" gone") : QString());
            };
        };
        beginSheet(shown, document.get(), noting(QStringLiteral("shown")));
        beginSheet(waiting, document.get(), noting(QStringLiteral("waiting")));
        beginSheet(&elsewhere, &other, noting(QStringLiteral("elsewhere")));

        if (destroyed)
            document.reset();
        else
            QVERIFY(document->close());
        QCOMPARE(events, (QStringList{QStringLiteral("waiting -1000 gone"), QStringLiteral("shown -1000 gone")}));
        QVERIFY(!isSheetRunning(shown) && !isSheetRunning(waiting));
        if (document)
            QCOMPARE(attachedSheet(document.get()), nullptr);
        // Sheets of other windows go on.
        QCOMPARE(attachedSheet(&other), &elsewhere);
        endSheet(&elsewhere, 1);
        QCOMPARE(events.last(), QStringLiteral("elsewhere 1"));
        delete shown.data();
        delete waiting.data();
    }

    void aCloseThatIsRefusedLeavesTheSheet()
    {
        class Keeping : public Window {
        protected:
            void closeEvent(QCloseEvent* event) override { event->ignore(); }
        };
        Keeping document;
        document.show();
        Window sheet;
        int endings = 0;
        beginSheet(&sheet, &document, [&endings](int, SheetEnd) { ++endings; });
        QVERIFY(!document.close());
        QCOMPARE(endings, 0);
        QCOMPARE(attachedSheet(&document), &sheet);
        endSheet(&sheet, 0);
        QCOMPARE(endings, 1);
    }

    void errorsOfferTheirRecoveryOptions()
    {
        struct Attempter : RecoveryAttempter {
            QStringList recoveryOptions() const override { return {QStringLiteral("Retry"), QStringLiteral("Cancel")}; }
            bool attemptRecovery(const foundation::Error&, int optionIndex) override
            {
                picked = optionIndex;
                return optionIndex == 0;
            }
            int picked = -1;
        };
        auto attempter = std::make_shared<Attempter>();
        const foundation::Error error(QStringLiteral("Test"), 1,
            {{foundation::ErrorKey::LocalizedDescription, QStringLiteral("It failed")},
                {RecoveryAttempterKey, QVariant::fromValue<RecoveryAttempterPointer>(attempter)}});
        QCOMPARE(presentedOptions(error), (QStringList{QStringLiteral("Retry"), QStringLiteral("Cancel")}));
        QCOMPARE(presentedOptions(foundation::Error(QStringLiteral("Test"), 2)).size(), 1);

        Window document;
        document.show();
        bool recovered = false;
        bool ended = false;
        presentErrorSheet(error, &document, [&](bool result) {
            recovered = result;
            ended = true;
        });
        auto* sheet = attachedSheet(&document);
        QVERIFY(sheet);
        auto* box = sheet->findChild<QMessageBox*>();
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("It failed"));
        QPushButton* retry = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QStringLiteral("Retry"))
                retry = qobject_cast<QPushButton*>(button);
        }
        QVERIFY(retry);
        retry->click();
        QVERIFY(ended);
        QVERIFY(recovered);
        QCOMPARE(attempter->picked, 0);
    }
};

LORVENDALE_TEST_MAIN(SheetsTest)
#include "tst_sheets.moc"
