#include "support/TestEnvironment.h"

#include "Core/store/CoreDatabase.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/password/AddPasswordSheetController.h"
#include "MacOS/shell/password/ChangePasswordSheetController.h"
#include "MacOS/shell/password/DiaryDatabasePasswordWindowController.h"
#include "MacOS/shell/password/RemovePasswordSheetController.h"
#include "MacOS/shell/password/StorePasswordVerifier.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"
#include "platform/objectstore/SqliteStore.h"
#include "platform/system/ExclusiveFileLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

const QString secret = QStringLiteral("Sécret-Pässwort 42");

QString olderVerifier(const QString& password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

// Every log line of the suite, to prove that no password is ever written.
QStringList& logLines()
{
    static QStringList lines;
    return lines;
}

QtMessageHandler& previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    logLines().append(message);
    if (previousHandler())
        previousHandler()(type, context, message);
}

// What the user types into an entry.
void type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->insert(text);
}

QVariantMap closedStoreMetadata()
{
    return store::SqliteStore::readMetadata(CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath()), nullptr).value_or(QVariantMap());
}

} // namespace

// The password that guards the opening of the diary: its verifier, the metadata it lives in,
// the window that asks for it and the sheets that set, change and remove it.
class StorePasswordTest : public QObject, public DiaryDatabasePasswordWindowControllerDelegate {
    Q_OBJECT

public:
    bool passwordWindowControllerTryPassword(DiaryDatabasePasswordWindowController*, const QString& password) override
    {
        tried.append(password == secret ? QStringLiteral("right") : QStringLiteral("wrong"));
        return password == secret;
    }
    void passwordWindowControllerCanceled(DiaryDatabasePasswordWindowController*) override { ++canceled; }

private:
    QStringList tried;
    int canceled = 0;
    int beeps = 0;
    std::unique_ptr<appkit::Window> m_document;

    // A store with a diary, unloaded again.
    static void makeStore()
    {
        DiaryDatabaseController controller;
        QVERIFY(controller.loadDatabase());
    }

    // Begins the sheet on the document window; the end's return code goes to `code`.
    void begin(SheetViewController* sheet, int* code)
    {
        SheetManager::currentSheetManager().beginSheet(sheet, m_document.get(), [code](SheetViewController*, int returnCode, void*) { *code = returnCode; });
        QTRY_VERIFY(appkit::attachedSheet(m_document.get()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        previousHandler() = qInstallMessageHandler(recordMessage);
        appkit::setBeepHandler([this] { ++beeps; });
    }

    void init()
    {
        QDir(DiaryDatabaseController::databasePath()).removeRecursively();
        m_document = std::make_unique<appkit::Window>();
        m_document->resize(600, 400);
        m_document->show();
        tried.clear();
        canceled = 0;
        beeps = 0;
    }

    void cleanup()
    {
        m_document.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void verifiersOfBothForms()
    {
        const QString current = StorePasswordVerifier::make(secret);
        QCOMPARE(StorePasswordVerifier::formOf(current), StorePasswordVerifier::Form::Current);
        QVERIFY(current.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(!current.contains(secret));
        QVERIFY(StorePasswordVerifier::make(secret) != current);
        QVERIFY(StorePasswordVerifier::matches(secret, current));
        QVERIFY(!StorePasswordVerifier::matches(secret + QLatin1Char(' '), current));
        QVERIFY(!StorePasswordVerifier::matches(QString(), current));
        QVERIFY(!StorePasswordVerifier::needsRenewal(current));

        const QString older = olderVerifier(secret);
        QCOMPARE(StorePasswordVerifier::formOf(older), StorePasswordVerifier::Form::Older);
        QVERIFY(StorePasswordVerifier::matches(secret, older));
        QVERIFY(StorePasswordVerifier::matches(secret, older.toLower()));
        QVERIFY(!StorePasswordVerifier::matches(QStringLiteral("other"), older));
        QVERIFY(StorePasswordVerifier::needsRenewal(older));

        for (const QString& unknown : {QString(), QStringLiteral("plain"), older.left(31), older + QLatin1Char('0')}) {
            QCOMPARE(StorePasswordVerifier::formOf(unknown), StorePasswordVerifier::Form::Unknown);
            QVERIFY(!StorePasswordVerifier::matches(secret, unknown));
        }
        // An empty password is a password too.
        QVERIFY(StorePasswordVerifier::matches(QString(), StorePasswordVerifier::make(QStringLiteral(""))));
    }

    void aPasswordSetWhileOpenGuardsTheNextLaunch()
    {
        makeStore();
        DiaryDatabaseController controller;
        QCOMPARE(controller.passwordProtection(), DiaryDatabaseController::PasswordProtection::Unprotected);
        QVERIFY(controller.loadDatabase());
        QVERIFY(!controller.isPasswordProtected());
        QVERIFY(!controller.testStorePassword(secret));
        QVERIFY(controller.setStorePassword(secret));
        QVERIFY(controller.isPasswordProtected());
        controller.unloadDatabase();

        const QVariantMap metadata = closedStoreMetadata();
        QCOMPARE(metadata.value(QStringLiteral("ModelVersionName")).toString(), QStringLiteral("23"));
        QCOMPARE(StorePasswordVerifier::formOf(metadata.value(DiaryDatabaseController::passwordHashKey).toString()), StorePasswordVerifier::Form::Current);

        DiaryDatabaseController nextLaunch;
        QCOMPARE(nextLaunch.passwordProtection(), DiaryDatabaseController::PasswordProtection::Protected);
        QVERIFY(!nextLaunch.testStorePassword(QStringLiteral("wrong")));
        QVERIFY(!nextLaunch.testStorePassword(QString()));
        QVERIFY(nextLaunch.testStorePassword(secret));
    }

    void anOlderVerifierOpensWithTheRightPasswordAndIsRenewed()
    {
        makeStore();
        QVariantMap metadata = closedStoreMetadata();
        metadata.insert(DiaryDatabaseController::passwordHashKey, olderVerifier(secret));
        QVERIFY(store::SqliteStore::writeMetadata(CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath()), metadata, nullptr));

        DiaryDatabaseController controller;
        QVERIFY(controller.isPasswordProtected());
        QVERIFY(!controller.testStorePassword(QStringLiteral("wrong")));
        QCOMPARE(closedStoreMetadata().value(DiaryDatabaseController::passwordHashKey).toString(), olderVerifier(secret));
        QVERIFY(controller.testStorePassword(secret));
        const QString renewed = closedStoreMetadata().value(DiaryDatabaseController::passwordHashKey).toString();
        QCOMPARE(StorePasswordVerifier::formOf(renewed), StorePasswordVerifier::Form::Current);
        QVERIFY(controller.testStorePassword(secret));
        QCOMPARE(closedStoreMetadata().value(QStringLiteral("ModelVersionName")).toString(), QStringLiteral("23"));
    }

    void theSettingAndRemovalKeepTheOtherKeys()
    {
        makeStore();
        DiaryDatabaseController controller;
        QVERIFY(controller.setStorePassword(secret));
        QVERIFY(controller.isPasswordProtected());
        QVERIFY(controller.setStorePassword(QString()));
        QVERIFY(!controller.isPasswordProtected());
        QVERIFY(controller.setStorePassword(secret));
        QVERIFY(controller.removeStorePassword());
        QVERIFY(!controller.isPasswordProtected());
        QVERIFY(!controller.testStorePassword(secret));
        QCOMPARE(closedStoreMetadata().value(QStringLiteral("ModelVersionName")).toString(), QStringLiteral("23"));
        QVERIFY(!closedStoreMetadata().value(store::MetadataKey::StoreUUID).toString().isEmpty());
    }

    void unreadableMetadataNeverCountsAsUnprotected()
    {
        QDir().mkpath(DiaryDatabaseController::databasePath());
        QFile garbage(CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath()));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(2048, 'z'));
        garbage.close();
        DiaryDatabaseController controller;
        QCOMPARE(controller.passwordProtection(), DiaryDatabaseController::PasswordProtection::Unknown);
        QVERIFY(controller.isPasswordProtected());
        QVERIFY(!controller.testStorePassword(secret));
        QVERIFY(!controller.setStorePassword(secret));
        QCOMPARE(garbage.size(), 2048);
    }

    void theClosedStoreIsNotWrittenWhileAnotherHoldsIt()
    {
        makeStore();
        sys::ExclusiveFileLock other(CoreDatabase::lockURLForDirectoryPath(DiaryDatabaseController::databasePath()));
        QVERIFY(other.tryLock());
        DiaryDatabaseController controller;
        QVERIFY(!controller.setStorePassword(secret));
        QVERIFY(!controller.isPasswordProtected());
    }

    void theAddSheetTakesTwoEqualEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("closes");
        QTest::newRow("equal") << secret << secret << true;
        QTest::newRow("different") << secret << QStringLiteral("other") << false;
        QTest::newRow("both empty") << QString() << QString() << true;
    }

    void theAddSheetTakesTwoEqualEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, confirmation);
        QFETCH(bool, closes);
        auto* sheet = new AddPasswordSheetController;
        QPointer<AddPasswordSheetController> guard(sheet);
        int code = 12345;
        begin(sheet, &code);
        QVERIFY(sheet->awaked());
        QVERIFY(sheet->view()->width() >= int(sheet->initialWidth()));
        // The cancel button ends where the set button begins.
        QCOMPARE(sheet->cancelButton()->geometry().right() + 1, sheet->setButton()->geometry().left());
        QVERIFY(!sheet->notMatchingTextField()->isVisible());
        type(sheet->passwordTextField(), entry);
        type(sheet->passwordConfirmTextField(), confirmation);
        // Nothing typed can be taken back from an entry.
        QVERIFY(!sheet->passwordTextField()->isUndoAvailable());
        sheet->setButton()->click();
        if (closes) {
            QTRY_VERIFY(code != 12345);
            QCOMPARE(beeps, 0);
        } else {
            QTest::qWait(50);
            QCOMPARE(code, 12345);
            QVERIFY(sheet->notMatchingTextField()->isVisible());
            QCOMPARE(beeps, 1);
            sheet->cancelButton()->click();
            QTRY_VERIFY(code != 12345);
        }
        QTRY_VERIFY(!appkit::attachedSheet(m_document.get()));
        QVERIFY(!guard || guard->passwordTextField()->text().isEmpty());
    }

    void theAddSheetGivesItsPasswordToItsCaller()
    {
        auto* sheet = new AddPasswordSheetController;
        QString chosen;
        bool isNull = false;
        SheetManager::currentSheetManager().beginSheet(sheet, m_document.get(), [&chosen, &isNull](SheetViewController* ended, int, void*) {
            chosen = static_cast<AddPasswordSheetController*>(ended)->password();
            isNull = chosen.isNull();
        });
        QTRY_VERIFY(appkit::attachedSheet(m_document.get()));
        sheet->ok();
        QTRY_VERIFY(!appkit::attachedSheet(m_document.get()));
        QVERIFY(!isNull);
        QCOMPARE(chosen, QString());

        auto* cancelled = new AddPasswordSheetController;
        SheetManager::currentSheetManager().beginSheet(cancelled, m_document.get(), [&chosen, &isNull](SheetViewController* ended, int, void*) {
            chosen = static_cast<AddPasswordSheetController*>(ended)->password();
            isNull = chosen.isNull();
        });
        QTRY_VERIFY(appkit::attachedSheet(m_document.get()));
        type(cancelled->passwordTextField(), secret);
        cancelled->cancel();
        QTRY_VERIFY(!appkit::attachedSheet(m_document.get()));
        QVERIFY(isNull);
    }

    void theChangeSheetAsksForTheCurrentPasswordFirst()
    {
        makeStore();
        DiaryDatabaseController controller;
        QVERIFY(controller.setStorePassword(secret));
        auto* sheet = new ChangePasswordSheetController([&controller](const QString& password) { return controller.testStorePassword(password); });
        QString chosen;
        SheetManager::currentSheetManager().beginSheet(sheet, m_document.get(), [&chosen](SheetViewController* ended, int, void*) {
            chosen = static_cast<ChangePasswordSheetController*>(ended)->password();
        });
        QTRY_VERIFY(appkit::attachedSheet(m_document.get()));
        QVERIFY(sheet->currentPasswordTextField());
        type(sheet->currentPasswordTextField(), QStringLiteral("guess"));
        type(sheet->passwordTextField(), QStringLiteral("new one"));
        type(sheet->passwordConfirmTextField(), QStringLiteral("new one"));
        sheet->ok();
        QVERIFY(sheet->currentPasswordIncorrectTextField()->isVisible());
        QVERIFY(sheet->currentPasswordTextField()->text().isEmpty());
        QCOMPARE(beeps, 1);
        QVERIFY(appkit::attachedSheet(m_document.get()));

        type(sheet->currentPasswordTextField(), secret);
        sheet->ok();
        QTRY_VERIFY(!appkit::attachedSheet(m_document.get()));
        QCOMPARE(chosen, QStringLiteral("new one"));
        // The caller stores it.
        QVERIFY(controller.setStorePassword(chosen));
        QVERIFY(controller.testStorePassword(QStringLiteral("new one")));
    }

    void cancellingTheChangeSheetLeavesThePassword()
    {
        makeStore();
        DiaryDatabaseController controller;
        QVERIFY(controller.setStorePassword(secret));
        const QString before = closedStoreMetadata().value(DiaryDatabaseController::passwordHashKey).toString();
        auto* sheet = new ChangePasswordSheetController([&controller](const QString& password) { return controller.testStorePassword(password); });
        QString chosen = QStringLiteral("untouched");
        SheetManager::currentSheetManager().beginSheet(sheet, m_document.get(), [&chosen](SheetViewController* ended, int, void*) {
            chosen = static_cast<ChangePasswordSheetController*>(ended)->password();
        });
        QTRY_VERIFY(appkit::attachedSheet(m_document.get()));
        sheet->cancel();
        QTRY_VERIFY(!appkit::attachedSheet(m_document.get()));
        QVERIFY(chosen.isNull());
        QCOMPARE(closedStoreMetadata().value(DiaryDatabaseController::passwordHashKey).toString(), before);
    }

    void theRemoveSheetAnswersOneOnlyForTheRightPassword()
    {
        int code = -1;
        auto* sheet = new RemovePasswordSheetController([](const QString& password) { return password == secret; });
        begin(sheet, &code);
        type(sheet->currentPasswordTextField(), QStringLiteral("guess"));
        sheet->ok();
        QVERIFY(sheet->currentPasswordIncorrectTextField()->isVisible());
        QCOMPARE(beeps, 1);
        QCOMPARE(code, -1);
        type(sheet->currentPasswordTextField(), secret);
        sheet->ok();
        QTRY_COMPARE(code, 1);

        auto* cancelled = new RemovePasswordSheetController([](const QString&) { return true; });
        begin(cancelled, &code);
        cancelled->cancel();
        QTRY_COMPARE(code, 0);
    }

    void theWindowAsksUntilThePasswordFits()
    {
        DiaryDatabasePasswordWindowController window(this);
        window.showWindow();
        QCOMPARE(window.window()->windowTitle(), QStringLiteral("Lorvendale"));
        QVERIFY(window.textField()->echoMode() == QLineEdit::Password);
        type(window.textField(), QStringLiteral("guess"));
        window.okButton()->click();
        QCOMPARE(tried, QStringList{QStringLiteral("wrong")});
        QVERIFY(window.textField()->text().isEmpty());
        QVERIFY(window.textField()->isEnabled());
        QVERIFY(!window.progressIndicator()->isVisible());
        QWidget* sheet = nullptr;
        QTRY_VERIFY((sheet = appkit::attachedSheet(window.window())) != nullptr);
        auto* alert = sheet->findChild<QPushButton*>();
        QVERIFY(alert);
        alert->click();
        QTRY_VERIFY(!appkit::attachedSheet(window.window()));

        type(window.textField(), secret);
        window.okButton()->click();
        QCOMPARE(tried, (QStringList{QStringLiteral("wrong"), QStringLiteral("right")}));
        QVERIFY(!appkit::attachedSheet(window.window()));

        window.cancelButton()->click();
        QCOMPARE(canceled, 1);
        // Closing the window gives up as well.
        window.window()->close();
        QCOMPARE(canceled, 2);
        QVERIFY(window.window()->isVisible());
        window.dispose();
    }

    void thePasswordIsNeverWrittenAnywhere()
    {
        const QByteArray utf8 = secret.toUtf8();
        const QByteArray utf16(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2);
        for (const QString& line : logLines())
            QVERIFY2(!line.contains(secret), qPrintable(line));
        QDirIterator files(testsupport::homePath() + QStringLiteral("/.."), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int checked = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray contents = file.readAll();
            QVERIFY2(!contents.contains(utf8) && !contents.contains(utf16), qPrintable(file.fileName()));
            ++checked;
        }
        QVERIFY(checked > 0);
    }
};

LORVENDALE_TEST_MAIN(StorePasswordTest)
#include "tst_storepassword.moc"
