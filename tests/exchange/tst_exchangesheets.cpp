#include "ExchangeFixture.h"

#include "model/DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "MacOS/exchange/plaintext/PlainTextExportSheetController.h"
#include "MacOS/exchange/sheets/ExportSheetController.h"
#include "MacOS/exchange/sheets/ImportManager.h"
#include "MacOS/exchange/sheets/ImportSheetController.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/mainwindow/MainWindow.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/Window.h"
#include "platform/files/BackgroundRemoval.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/StringFormat.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace exchangetest;
using diarytest::utc;

namespace {

constexpr int runTimeoutMs = 60000;

// The window's innermost sheet, through sheets on sheets.
appkit::Window* innermostSheet(QWidget* window)
{
    appkit::Window* sheet = appkit::attachedSheet(window);
    while (sheet) {
        appkit::Window* inner = appkit::attachedSheet(sheet);
        if (!inner)
            return sheet;
        sheet = inner;
    }
    return nullptr;
}

AlertSheet* shownAlert(QWidget* window)
{
    appkit::Window* sheet = innermostSheet(window);
    auto* field = sheet ? sheet->findChild<AutoHeightTextField*>() : nullptr;
    return field ? qobject_cast<AlertSheet*>(appkit::ViewController::controllerOwning(field->parentWidget())) : nullptr;
}

QPushButton* buttonTitled(QWidget* window, const QString& title)
{
    appkit::Window* sheet = innermostSheet(window);
    for (QPushButton* button : sheet ? sheet->findChildren<QPushButton*>() : QList<QPushButton*>()) {
        if (button->text() == title && button->isVisible())
            return button;
    }
    return nullptr;
}

QStringList dayFoldersOf(const QString& archive)
{
    return QDir(archive).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList importFoldersInTemp()
{
    files::BackgroundRemoval::waitForRemovals();
    return QDir(QDir::tempPath()).entryList({QStringLiteral("lorvendale-import-*")}, QDir::Dirs | QDir::Hidden);
}

// The progress a sheet showed, in thousandths.
QList<int> valuesOf(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& call : spy)
        values.append(call.at(0).toInt());
    return values;
}

bool ascendsTo(const QList<int>& values, int last)
{
    return !values.isEmpty() && std::is_sorted(values.begin(), values.end()) && values.last() == last;
}

} // namespace

class ExchangeSheetsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ExchangeTestFixture> m_fixture;
    std::unique_ptr<appkit::Window> m_window;
    std::optional<int> m_returnCode;

    Diary* diary(int index = 0) const { return m_fixture->diary(index).diary(); }

    void setEntries(int count, int year = 2011)
    {
        for (int day = 1; day <= count; ++day)
            setText(dayOf(diary(), year, 3, day), QStringLiteral("Entry %1").arg(day));
    }

    // Shows the sheet on the window; its end code lands in m_returnCode.
    template <class Sheet>
    Sheet* beginSheet()
    {
        auto* sheet = new Sheet;
        if (!sheet->initWithDiary(diary()))
            qFatal("sheet refused the diary");
        m_returnCode.reset();
        SheetManager::currentSheetManager().beginSheet(sheet, m_window.get(), [this](SheetViewController*, int code, void*) { m_returnCode = code; });
        return sheet;
    }

    // OK, then the save panel confirmed with the path, as the user does.
    void saveTo(PeriodExportSheetController* sheet, const QString& path)
    {
        sheet->okButton()->click();
        QFileDialog* panel = sheet->savePanel();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        panel->selectFile(path);
        QVERIFY(QMetaObject::invokeMethod(panel, "accept"));
        QVERIFY(!sheet->savePanel());
    }

    // Chooses the archive in the manager's open panel and lets the import run without pauses.
    void chooseArchive(ImportManager& manager, const QString& path)
    {
        manager.import(m_window.get());
        QFileDialog* panel = manager.openPanel();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        panel->setDirectory(QFileInfo(path).absolutePath());
        panel->selectFile(path);
        QVERIFY(QMetaObject::invokeMethod(panel, "accept"));
        QVERIFY(!manager.openPanel());
        QVERIFY(manager.importSheet());
        manager.importSheet()->importer()->setPauseBetweenDays(std::chrono::milliseconds(0));
    }

    // The result sheet's message, then the button with the title.
    QString answerResults(const QString& button)
    {
        QString message;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(buttonTitled(m_window.get(), button), runTimeoutMs);
            message = shownAlert(m_window.get())->message();
            buttonTitled(m_window.get(), button)->click();
        }();
        return message;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        registerExchangeClasses();
    }

    void init()
    {
        m_fixture = std::make_unique<ExchangeTestFixture>(2);
        m_window = std::make_unique<appkit::Window>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        QTRY_COMPARE(SheetManager::currentSheetManager().openSheetCount(), 0);
        m_window.reset();
        m_fixture.reset();
        ConfigurationNode(ExportSheetController::configurationKey).setValue(QVariant(), PeriodExportSheetController::lastTimeFrameTypeKey);
    }

    void theMainWindowsItemsOpenTheSheets_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("title");
        QTest::newRow("export") << int(MainWindow::Item::Export) << "Export Archive…";
        QTest::newRow("text export") << int(MainWindow::Item::ExportPlainText) << "Export Text Entries…";
        QTest::newRow("import") << int(MainWindow::Item::Import) << "Import Archive…";
    }

    // The File menu's items reach the export sheets and the import's panel.
    void theMainWindowsItemsOpenTheSheets()
    {
        QFETCH(int, item);
        QFETCH(QString, title);
        foundation::ClassRegistry::shared().registerClass<ExportSheetController>();
        foundation::ClassRegistry::shared().registerClass<PlainTextExportSheetController>();
        foundation::ClassRegistry::shared().registerClass<ImportManager>();
        DiaryDatabaseController database;
        QVERIFY(database.loadDatabase());
        {
            MainWindowController controller(&database);
            controller.showWindow();
            MainWindow* window = controller.mainWindow();
            const auto command = MainWindow::Item(item);
            QVERIFY(window->validateMenuItem(command));
            QAction* action = window->action(command);
            QCOMPARE(action->text(), title);
            action->trigger();
            if (command == MainWindow::Item::Import) {
                QFileDialog* panel = nullptr;
                QTRY_VERIFY((panel = window->findChild<QFileDialog*>()) && panel->isVisible());
                panel->reject();
                QTRY_VERIFY(!window->findChild<QFileDialog*>());
            } else {
                QTRY_VERIFY(appkit::attachedSheet(window));
                auto* sheet = qobject_cast<PeriodExportSheetController*>(SheetManager::currentSheetManager().innermostSheet());
                QVERIFY(sheet);
                QCOMPARE(qobject_cast<ExportSheetController*>(sheet) != nullptr, command == MainWindow::Item::Export);
                sheet->cancelButton()->click();
                QTRY_VERIFY(!appkit::attachedSheet(window));
            }
            controller.dispose();
        }
        database.unloadDatabase();
    }

    // The archive export, driven as the user does: every kind that travels is listed and
    // checked, the save panel names the archive, the progress runs up to the end, and the
    // sheet closes with 1 over a complete archive.
    void exportSheetRunsAFullExport()
    {
        setEntries(4);
        setFeeling(dayOf(diary(), 2011, 3, 2), 1);
        auto* sheet = beginSheet<ExportSheetController>();
        QTRY_VERIFY(sheet->currentView() == sheet->settingsView());
        QStringList listed;
        for (int i = 0; i < sheet->dataToExportListView()->count(); ++i) {
            QCOMPARE(sheet->dataToExportListView()->item(i)->checkState(), Qt::Checked);
            listed.append(sheet->dataToExportListView()->item(i)->text());
        }
        for (ElementInfo* info : ElementInfo::elementInfos())
            QCOMPARE(listed.contains(info->title()), info->exporterClass() != nullptr);
        QCOMPARE(sheet->checkedElementInfos().size(), listed.size());
        QVERIFY(sheet->checkedElementInfos().contains(kind(QStringLiteral("Text"))));

        QSignalSpy progress(sheet->progressIndicator(), &QProgressBar::valueChanged);
        const QString path = m_fixture->path(QStringLiteral("Export.lorvendale-archive"));
        saveTo(sheet, path);
        QCOMPARE(sheet->currentView(), sheet->progressView());
        QVERIFY(!sheet->okButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(m_returnCode, runTimeoutMs);
        QCOMPARE(*m_returnCode, 1);
        QVERIFY2(ascendsTo(valuesOf(progress), PeriodExportSheetController::progressMaximum), qPrintable(QString::number(progress.size())));
        QVERIFY(progress.size() >= 4);
        QCOMPARE(dayFoldersOf(path), (QStringList{"2011.03.01", "2011.03.02", "2011.03.03", "2011.03.04"}));
        QCOMPARE(hiddenEntriesBeside(path), QStringList());
    }

    // The archive import, from the open panel to the result sheet: the import sheet shows the
    // progress, the result says the archive came in, and OK ends the import.
    void importManagerRunsAFullImport()
    {
        setEntries(5);
        const QString path = m_fixture->path(QStringLiteral("Import.lorvendale-archive"));
        QVERIFY(exportDiary(diary(), path, kinds({QStringLiteral("Text")})).succeeded);

        ImportManager manager;
        QVERIFY(manager.initWithDiary(diary(1)));
        QSignalSpy ended(&manager, &ImportManager::importEnded);
        chooseArchive(manager, path);
        QSignalSpy progress(manager.importSheet()->progressIndicator(), &QProgressBar::valueChanged);
        QCOMPARE(answerResults(QStringLiteral("OK")), QStringLiteral("The archive was imported."));
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(ascendsTo(valuesOf(progress), 1000));
        QVERIFY(progress.size() >= 5);
        for (int day = 1; day <= 5; ++day)
            QCOMPARE(textOf(dayOf(diary(1), 2011, 3, day)), QStringLiteral("Entry %1").arg(day));
        QCOMPARE(manager.stage(), ImportManager::Stage::Idle);
        QCOMPARE(importFoldersInTemp(), QStringList());
    }

    // Days that fail are counted while the import runs; the result offers to ignore them or
    // show their errors, and ignoring gives up their temporary copies.
    void failedDaysCanBeIgnored()
    {
        const QString archive = makeArchive(m_fixture->path());
        for (const char* name : {"2011.04.01", "2011.04.02", "2011.04.03"})
            writeDay(archive, QString::fromLatin1(name), QByteArray(), {{QStringLiteral("stray.txt"), "copied"}});
        writeDay(archive, QStringLiteral("2011.04.04"), "<Day/>");
        ImportManager manager;
        QVERIFY(manager.initWithDiary(diary(1)));
        QSignalSpy ended(&manager, &ImportManager::importEnded);
        chooseArchive(manager, archive);
        // The last day is followed by a pause before the import ends: time to read the count.
        QPointer<ImportSheetController> importSheet = manager.importSheet();
        importSheet->importer()->setPauseBetweenDays(std::chrono::milliseconds(1000));
        QTRY_VERIFY_WITH_TIMEOUT(importSheet && importSheet->failedDays().size() == 3, runTimeoutMs);
        QVERIFY(importSheet->failedDaysLabel()->isVisible());
        QCOMPARE(importSheet->failedDaysLabel()->text(), QStringLiteral("3 days could not be imported."));
        QTRY_VERIFY_WITH_TIMEOUT(buttonTitled(m_window.get(), QStringLiteral("Show Errors…")), runTimeoutMs);
        QCOMPARE(manager.failedDays().size(), 3);
        QVERIFY(!importFoldersInTemp().isEmpty());
        QCOMPARE(answerResults(QStringLiteral("Ignore")), QStringLiteral("3 days could not be imported."));
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(manager.failedDays().size(), 0);
        QTRY_COMPARE(importFoldersInTemp(), QStringList());
    }

    // Showing the errors puts each failed day to the user; once every day is settled the result
    // comes back, now without failed days, and its OK ends the import.
    void failedDaysCanBeSolved()
    {
        const QString archive = makeArchive(m_fixture->path());
        writeDay(archive, QStringLiteral("2011.04.01"), QByteArray());
        writeDay(archive, QStringLiteral("2011.04.02"), QByteArray());
        writeDay(archive, QStringLiteral("2011.04.03"), "<Day/>");
        ImportManager manager;
        QVERIFY(manager.initWithDiary(diary(1)));
        QSignalSpy ended(&manager, &ImportManager::importEnded);
        chooseArchive(manager, archive);
        QCOMPARE(answerResults(QStringLiteral("Show Errors…")), QStringLiteral("2 days could not be imported."));
        QTRY_VERIFY(manager.solvingManager() && manager.solvingManager()->sheet());
        QPointer<ImportErrorSolvingSheetController> solving = manager.solvingManager()->sheet();
        for (int day = 0; day < 2; ++day) {
            QTRY_VERIFY_WITH_TIMEOUT(!solving || solving->importedDay(), runTimeoutMs);
            QVERIFY(solving);
            const ImportedDayPointer asked = solving->importedDay();
            QVERIFY(buttonTitled(m_window.get(), QStringLiteral("Skip Day")));
            buttonTitled(m_window.get(), QStringLiteral("Skip Day"))->click();
            // The next question replaces this one at the next turn.
            QTRY_VERIFY(!solving || solving->importedDay() != asked);
        }
        QCOMPARE(answerResults(QStringLiteral("OK")), QStringLiteral("The archive was imported."));
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(manager.failedDays().size(), 0);
        QTRY_COMPARE(importFoldersInTemp(), QStringList());
    }

    // Cancelling the import sheet ends the import without a result sheet; the days imported
    // before stay, and no temporary copy is left.
    void cancellingTheImportLeavesNoTemporaryFiles()
    {
        setEntries(20);
        const QString path = m_fixture->path(QStringLiteral("Cancelled.lorvendale-archive"));
        QVERIFY(exportDiary(diary(), path, kinds({QStringLiteral("Text")})).succeeded);
        ImportManager manager;
        QVERIFY(manager.initWithDiary(diary(1)));
        QSignalSpy ended(&manager, &ImportManager::importEnded);
        chooseArchive(manager, path);
        ImportSheetController* importSheet = manager.importSheet();
        // Slow enough that the cancel comes in the middle.
        importSheet->importer()->setPauseBetweenDays(std::chrono::milliseconds(20));
        QTRY_VERIFY(importSheet->importer()->numberOfImportedDays() >= 2);
        importSheet->cancelButton()->click();
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(!buttonTitled(m_window.get(), QStringLiteral("OK")));
        QTRY_COMPARE(SheetManager::currentSheetManager().openSheetCount(), 0);
        int imported = 0;
        for (int day = 1; day <= 20; ++day)
            imported += textOf(dayOf(diary(1), 2011, 3, day)).isEmpty() ? 0 : 1;
        QVERIFY2(imported >= 2 && imported < 20, qPrintable(QString::number(imported)));
        QTRY_COMPARE(importFoldersInTemp(), QStringList());
    }

    void cancellingAnExportLeavesNothing_data()
    {
        QTest::addColumn<QString>("sheetClass");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("format");
        QTest::newRow("archive") << "ExportSheetController" << "Cancelled.lorvendale-archive" << 0;
        QTest::newRow("rich text") << "PlainTextExportSheetController" << "Cancelled.rtf" << int(PlainTextExportSheetController::RtfFormat);
        QTest::newRow("plain text") << "PlainTextExportSheetController" << "Cancelled.txt" << int(PlainTextExportSheetController::PlainTextFormat);
    }

    // Cancel while the export runs closes the sheet with 0; neither the file nor any partial or
    // temporary file stays.
    void cancellingAnExportLeavesNothing()
    {
        QFETCH(QString, sheetClass);
        QFETCH(QString, fileName);
        QFETCH(int, format);
        setEntries(28);
        PeriodExportSheetController* sheet = nullptr;
        if (sheetClass == QStringLiteral("ExportSheetController")) {
            sheet = beginSheet<ExportSheetController>();
        } else {
            auto* textSheet = beginSheet<PlainTextExportSheetController>();
            textSheet->view();
            textSheet->formatPopupButton()->setCurrentIndex(textSheet->formatPopupButton()->findData(format));
            sheet = textSheet;
        }
        QTRY_VERIFY(sheet->currentView() == sheet->settingsView());
        bool cancelled = false;
        connect(sheet->progressIndicator(), &QProgressBar::valueChanged, sheet, [&, sheet](int value) {
            if (value > 0 && !cancelled) {
                cancelled = true;
                sheet->cancelButton()->click();
            }
        });
        const QString path = m_fixture->path(fileName);
        saveTo(sheet, path);
        QTRY_VERIFY_WITH_TIMEOUT(m_returnCode, runTimeoutMs);
        QVERIFY(cancelled);
        QCOMPARE(*m_returnCode, 0);
        files::BackgroundRemoval::waitForRemovals();
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(m_fixture->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // The text export of a range without entries writes an empty file and succeeds.
    void emptyRangeExportsAnEmptyFile()
    {
        setEntries(3);
        auto* sheet = beginSheet<PlainTextExportSheetController>();
        QTRY_VERIFY(sheet->currentView() == sheet->settingsView());
        sheet->formatPopupButton()->setCurrentIndex(sheet->formatPopupButton()->findData(int(PlainTextExportSheetController::PlainTextFormat)));
        sheet->timeframePopupButton()->setCurrentIndex(PeriodExportSheetController::CustomTimeFrameItem);
        sheet->timeframePopupChanged();
        QVERIFY(sheet->fromDatePicker()->isEnabled());
        sheet->fromDatePicker()->setDate(QDate(2012, 1, 1));
        sheet->toDatePicker()->setDate(QDate(2012, 1, 31));
        const QString path = m_fixture->path(QStringLiteral("Empty.txt"));
        saveTo(sheet, path);
        QTRY_VERIFY_WITH_TIMEOUT(m_returnCode, runTimeoutMs);
        QCOMPARE(*m_returnCode, 1);
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(QFileInfo(path).size(), 0);
        const ConfigurationNode settings(PlainTextExportSheetController::configurationKey);
        QCOMPARE(settings.value(PeriodExportSheetController::lastTimeFrameTypeKey).toString(), PeriodExportSheetController::customTimeFrame);
        QCOMPARE(settings.value(PeriodExportSheetController::lastCustomFromDateKey).toDateTime(), utc(2012, 1, 1));
        QCOMPARE(settings.value(PeriodExportSheetController::lastCustomToDateKey).toDateTime(), utc(2012, 1, 31));
    }

    // A failure before any progress shows "The export failed." with what went wrong; its OK
    // closes the sheet with 0, and what lay at the path is untouched.
    void failureShowsAnAlert()
    {
        setEntries(2);
        const QString path = m_fixture->path(QStringLiteral("Taken.lorvendale-archive"));
        QVERIFY(QDir().mkpath(path));
        writeFile(path + QStringLiteral("/notes"), "not a day");
        auto* sheet = beginSheet<ExportSheetController>();
        QTRY_VERIFY(sheet->currentView() == sheet->settingsView());
        saveTo(sheet, path);
        QTRY_VERIFY_WITH_TIMEOUT(shownAlert(m_window.get()), runTimeoutMs);
        const QString message = shownAlert(m_window.get())->message();
        QVERIFY2(message.startsWith(QStringLiteral("The export failed.\n\n")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Unable to create package.")), qPrintable(message));
        QVERIFY(!m_returnCode);
        buttonTitled(m_window.get(), QStringLiteral("OK"))->click();
        QTRY_VERIFY(m_returnCode);
        QCOMPARE(*m_returnCode, 0);
        QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"notes"});
    }

    void timeFrameStartsFromTheStoredChoice_data()
    {
        QTest::addColumn<QVariant>("storedType");
        QTest::addColumn<bool>("custom");
        QTest::newRow("custom without dates") << QVariant(QStringLiteral("Custom")) << true;
        QTest::newRow("entire") << QVariant(QStringLiteral("Entire")) << false;
        QTest::newRow("unknown text") << QVariant(QStringLiteral("Weekly")) << false;
        QTest::newRow("not a text") << QVariant(7) << false;
        QTest::newRow("none") << QVariant() << false;
    }

    // The time frame starts as it was left; pickers without stored dates show the first and
    // the last day of the diary, enabled only for a custom range.
    void timeFrameStartsFromTheStoredChoice()
    {
        QFETCH(QVariant, storedType);
        QFETCH(bool, custom);
        // Saved days, and one that waits for its save.
        setText(dayOf(diary(), 2010, 12, 31), QStringLiteral("first"));
        setText(dayOf(diary(), 2011, 2, 15), QStringLiteral("middle"));
        QVERIFY(m_fixture->diary().save());
        setText(dayOf(diary(), 2011, 6, 15), QStringLiteral("last"));
        ConfigurationNode settings(ExportSheetController::configurationKey);
        settings.setValue(storedType, PeriodExportSheetController::lastTimeFrameTypeKey);
        settings.setValue(QVariant(), PeriodExportSheetController::lastCustomFromDateKey);
        settings.setValue(QVariant(), PeriodExportSheetController::lastCustomToDateKey);
        auto* sheet = beginSheet<ExportSheetController>();
        QTRY_VERIFY(sheet->currentView() == sheet->settingsView());
        QCOMPARE(sheet->timeframePopupButton()->currentIndex(), custom ? 1 : 0);
        QCOMPARE(sheet->fromDatePicker()->isEnabled(), custom);
        QCOMPARE(sheet->fromDatePicker()->date(), QDate(2010, 12, 31));
        QCOMPARE(sheet->toDatePicker()->date(), QDate(2011, 6, 15));
        // Showing the days stores nothing.
        QVERIFY(!settings.value(PeriodExportSheetController::lastCustomFromDateKey).isValid());
        sheet->cancelButton()->click();
        QTRY_VERIFY(m_returnCode);
        QCOMPARE(*m_returnCode, 0);
    }
};

LORVENDALE_TEST_MAIN(ExchangeSheetsTest)

#include "tst_exchangesheets.moc"
