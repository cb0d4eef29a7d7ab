#include "PreferenceTestSupport.h"

#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/preferences/database/DatabasePreferenceViewController.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/controls/AutoWidthTextField.h"
#include "MacOS/shell/password/AddPasswordSheetController.h"
#include "MacOS/shell/password/ChangePasswordSheetController.h"
#include "MacOS/shell/password/RemovePasswordSheetController.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

const QString secret = QStringLiteral("Sesame, open up");

} // namespace

// The diary pane: whether the diary asks for a password, the sheets that change that, and the
// request to delete the diary.
class DatabasePaneTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DiaryDatabaseController> m_database;
    std::unique_ptr<appkit::Window> m_window;
    std::unique_ptr<DatabasePreferenceViewController> m_pane;
    int m_beeps = 0;
    // Log lines of the current case that hold the password.
    std::unique_ptr<testsupport::LogWatch> m_secretLogged;

    QWidget* window() const { return m_window.get(); }

    enum class Protection { Asks, DoesNotAsk };

    void verifyShows(Protection protection)
    {
        const bool asks = protection == Protection::Asks;
        QCOMPARE(m_pane->statusTextField()->text(), LocalizationAdditions::localizedStringForKey(m_pane.get(),
            asks ? QStringLiteral("EncryptionStatus_Encrypted") : QStringLiteral("EncryptionStatus_NotEncrypted")));
        QCOMPARE(m_pane->changePasswordButton()->isEnabled(), asks);
        QCOMPARE(m_pane->removePasswordButton()->isEnabled(), asks);
        QCOMPARE(m_pane->addPasswordButton()->isEnabled(), !asks);
        QCOMPARE(m_database->isPasswordProtected(), asks);
    }

    template <class Sheet>
    Sheet* openedSheet(AutoWidthButton* button)
    {
        button->click();
        Sheet* sheet = nullptr;
        [&] { QTRY_VERIFY((sheet = preferencetest::attachedSheetController<Sheet>(window())) != nullptr); }();
        return sheet;
    }

    void addPassword(const QString& password)
    {
        auto* sheet = openedSheet<AddPasswordSheetController>(m_pane->addPasswordButton());
        QVERIFY(sheet);
        preferencetest::type(sheet->passwordTextField(), password);
        preferencetest::type(sheet->passwordConfirmTextField(), password);
        sheet->setButton()->click();
        QTRY_VERIFY(!appkit::attachedSheet(window()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        appkit::setBeepHandler([this] { ++m_beeps; });
    }

    void cleanupTestCase() { appkit::setBeepHandler({}); }

    void init()
    {
        QDir(DiaryDatabaseController::databasePath()).removeRecursively();
        m_database = std::make_unique<DiaryDatabaseController>();
        QVERIFY(m_database->loadDatabase());
        m_window = std::make_unique<appkit::Window>();
        m_pane = std::make_unique<DatabasePreferenceViewController>(m_database.get());
        m_window->resize(m_pane->view()->size());
        m_window->setContentView(m_pane->view());
        m_window->show();
        m_beeps = 0;
        m_secretLogged = std::make_unique<testsupport::LogWatch>(secret);
    }

    void cleanup()
    {
        m_secretLogged.reset();
        DisposeCenter::sharedCenter().disposeRef(&m_pane);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_database->unloadDatabase();
        m_database.reset();
    }

    // Each sheet carries its own title, and its labels end where their entries begin.
    void thePasswordSheetsShowTheirTitlesAndLabels()
    {
        auto* add = openedSheet<AddPasswordSheetController>(m_pane->addPasswordButton());
        QVERIFY(add);
        QCOMPARE(add->title(), LocalizationAdditions::localizedStringForKey<AddPasswordSheetController>(QStringLiteral("Sheet_Title")));
        QVERIFY(add->title() != QLatin1String("Sheet_Title"));
        for (QWidget* label : {static_cast<QWidget*>(add->newPasswordLabelTextField()), static_cast<QWidget*>(add->confirmPasswordLabelTextField())}) {
            QVERIFY(label->x() >= 0);
            QCOMPARE(label->geometry().right() + 1, PasswordSheetParts::margin + PasswordSheetParts::labelWidth);
            QVERIFY(label->width() >= label->sizeHint().width());
        }
        add->cancelButton()->click();
        QTRY_VERIFY(!appkit::attachedSheet(window()));
        addPassword(secret);
        auto* change = openedSheet<ChangePasswordSheetController>(m_pane->changePasswordButton());
        QCOMPARE(change->title(), LocalizationAdditions::localizedStringForKey<ChangePasswordSheetController>(QStringLiteral("Sheet_Title")));
        change->cancelButton()->click();
        QTRY_VERIFY(!appkit::attachedSheet(window()));
    }

    void addingAPasswordMakesTheDiaryAskForIt()
    {
        verifyShows(Protection::DoesNotAsk);
        addPassword(secret);
        verifyShows(Protection::Asks);
        QVERIFY(m_database->testStorePassword(secret));
        // The pane, the sheet and the store keep no copy of it; nothing writes it to the log.
        QCOMPARE(m_secretLogged->count(), 0);
        for (QLineEdit* field : m_window->findChildren<QLineEdit*>())
            QVERIFY(!field->text().contains(secret));

        // After a reload of the store, as at the next start.
        m_database->unloadDatabase();
        QVERIFY(m_database->isPasswordProtected());
        QVERIFY(m_database->loadDatabase());
        m_pane->updatePasswordProtectionState();
        verifyShows(Protection::Asks);
    }

    void sheetsThatDoNotEndWithAPasswordChangeNothing_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << secret << secret << true;
        QTest::newRow("entries differ") << secret << secret + QLatin1Char('!') << false;
    }

    void sheetsThatDoNotEndWithAPasswordChangeNothing()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, cancel);
        auto* sheet = openedSheet<AddPasswordSheetController>(m_pane->addPasswordButton());
        QVERIFY(sheet);
        preferencetest::type(sheet->passwordTextField(), first);
        preferencetest::type(sheet->passwordConfirmTextField(), second);
        if (cancel) {
            sheet->cancelButton()->click();
            QTRY_VERIFY(!appkit::attachedSheet(window()));
        } else {
            sheet->setButton()->click();
            QCOMPARE(m_beeps, 1);
            QVERIFY(sheet->notMatchingTextField()->isVisible());
            QVERIFY(appkit::attachedSheet(window()));
            sheet->cancelButton()->click();
            QTRY_VERIFY(!appkit::attachedSheet(window()));
        }
        verifyShows(Protection::DoesNotAsk);
    }

    // Two empty entries are a password too: the diary then asks for an empty one.
    void twoEmptyEntriesAreAccepted()
    {
        addPassword(QString());
        verifyShows(Protection::Asks);
        QVERIFY(m_database->testStorePassword(QStringLiteral("")));
        QVERIFY(!m_database->testStorePassword(secret));
    }

    void changingThePasswordAsksForTheCurrentOne()
    {
        addPassword(secret);
        auto* sheet = openedSheet<ChangePasswordSheetController>(m_pane->changePasswordButton());
        QVERIFY(sheet);
        preferencetest::type(sheet->currentPasswordTextField(), QStringLiteral("a guess"));
        preferencetest::type(sheet->passwordTextField(), QStringLiteral("new one"));
        preferencetest::type(sheet->passwordConfirmTextField(), QStringLiteral("new one"));
        sheet->setButton()->click();
        QCOMPARE(m_beeps, 1);
        QVERIFY(sheet->currentPasswordIncorrectTextField()->isVisible());
        QVERIFY(m_database->testStorePassword(secret));

        preferencetest::type(sheet->currentPasswordTextField(), secret);
        preferencetest::type(sheet->passwordTextField(), QStringLiteral("new one"));
        preferencetest::type(sheet->passwordConfirmTextField(), QStringLiteral("new one"));
        sheet->setButton()->click();
        QTRY_VERIFY(!appkit::attachedSheet(window()));
        verifyShows(Protection::Asks);
        QVERIFY(m_database->testStorePassword(QStringLiteral("new one")));
        QVERIFY(!m_database->testStorePassword(secret));
    }

    void removingThePasswordAsksForItAndCanBeCancelled()
    {
        addPassword(secret);
        auto* sheet = openedSheet<RemovePasswordSheetController>(m_pane->removePasswordButton());
        QVERIFY(sheet);
        preferencetest::type(sheet->currentPasswordTextField(), secret);
        sheet->cancel();
        QTRY_VERIFY(!appkit::attachedSheet(window()));
        verifyShows(Protection::Asks);

        sheet = openedSheet<RemovePasswordSheetController>(m_pane->removePasswordButton());
        preferencetest::type(sheet->currentPasswordTextField(), QStringLiteral("a guess"));
        sheet->ok();
        QCOMPARE(m_beeps, 1);
        QVERIFY(appkit::attachedSheet(window()));
        preferencetest::type(sheet->currentPasswordTextField(), secret);
        sheet->ok();
        QTRY_VERIFY(!appkit::attachedSheet(window()));
        verifyShows(Protection::DoesNotAsk);
        QVERIFY(m_pane->addPasswordButton()->isEnabled());
    }

    // The application delegate confirms and deletes; the pane only asks, with its own controller.
    void theDeleteButtonAsksOncePerClick()
    {
        QList<const void*> requests;
        foundation::NotificationCenter::defaultCenter().addObserverKey(this, DatabasePreferenceViewController::deleteDatabaseNotificationName, nullptr,
                                                                       [&requests](const foundation::Notification& request) { requests.append(request.object); });
        m_pane->deleteDatabaseButton()->click();
        QCOMPARE(requests, QList<const void*>{m_database.get()});
        m_pane->deleteDatabaseButton()->click();
        QCOMPARE(requests.size(), 2);
        foundation::NotificationCenter::defaultCenter().removeObserver(this);
        QVERIFY(m_database->loaded());
    }

    // The buttons share the width of the widest title, and the texts end before them.
    void theButtonsShareOneWidth()
    {
        // The column stands at the pane's right margin.
        QCOMPARE(m_pane->addPasswordButton()->geometry().right() + 1, m_pane->view()->width() - 20);
        m_pane->deleteDatabaseButton()->setTitle(QStringLiteral("A much longer title than any of the others"));
        const int width = m_pane->deleteDatabaseButton()->width();
        QVERIFY(width > 200);
        for (AutoWidthButton* button : {m_pane->addPasswordButton(), m_pane->changePasswordButton(), m_pane->removePasswordButton()}) {
            QCOMPARE(button->width(), width);
            QCOMPARE(button->geometry().right(), m_pane->deleteDatabaseButton()->geometry().right());
        }
        QVERIFY(m_pane->statusTextField()->geometry().right() < m_pane->addPasswordButton()->x());
        QVERIFY(m_pane->deleteDatabaseTextField()->geometry().right() < m_pane->deleteDatabaseButton()->x());
    }
};

LORVENDALE_TEST_MAIN(DatabasePaneTest)
#include "tst_databasepane.moc"
