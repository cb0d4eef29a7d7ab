#include "MacJournalFixture.h"
#include "model/DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/TextElement.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/exchange/macjournal/MacJournalImportRun.h"
#include "MacOS/exchange/macjournal/MacJournalImporter.h"
#include "MacOS/exchange/macjournal/MacJournalSelectorSheetController.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/mainwindow/MainWindow.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/sheets/ProgressSheetController.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <sys/stat.h>

#include <ctime>

using namespace macjournaltest;
using diarytest::utc;

namespace {

QDateTime day(int month, int dayOfMonth)
{
    return utc(2011, month, dayOfMonth);
}

QString textOfDay(Diary* diary, const QDateTime& date)
{
    Day* found = diary->dayWithDate(date, false);
    return found ? found->textElement()->text().string() : QString();
}

int dayCount(store::Context& context)
{
    return int(ContextAdditions::fetchObjects(context, Day::staticEntityClass(), store::Predicate::truePredicate()).size());
}

} // namespace

class MacJournalImportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_documents;
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<appkit::Window> m_window;
    std::unique_ptr<MacJournalImporter> m_importer;
    int m_documentNumber = 0;

    Diary* diary() const { return m_fixture->diary(); }

    QString document(const QList<Journal>& journals, const QMap<QString, QByteArray>& items = {})
    {
        return writeDocument(m_documents.path(), QStringLiteral("Journal %1").arg(++m_documentNumber), journals, items);
    }

    void setText(const QDateTime& date, const QString& text)
    {
        QVERIFY(diary()->dayWithDate(date)->textElement()->setText(appkit::AttributedText(text)));
    }

    // Chooses the document in the panel, as the user does.
    void chooseDocument(const QString& path)
    {
        m_importer->import(m_window.get());
        QFileDialog* panel = m_importer->openPanel();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        panel->selectFile(path);
        QVERIFY(QMetaObject::invokeMethod(panel, "accept"));
        QVERIFY(!m_importer->openPanel());
    }

    MacJournalSelectorSheetController* selectorSheet()
    {
        appkit::Window* sheet = appkit::attachedSheet(m_window.get());
        auto* tree = sheet ? sheet->findChild<QTreeWidget*>(QStringLiteral("journals")) : nullptr;
        return tree ? qobject_cast<MacJournalSelectorSheetController*>(appkit::ViewController::controllerOwning(tree->parentWidget())) : nullptr;
    }

    // The OK button of the alert on the window, when one is shown.
    QPushButton* alertButton() const
    {
        appkit::Window* sheet = appkit::attachedSheet(m_window.get());
        if (!sheet)
            return nullptr;
        for (QPushButton* button : sheet->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("OK"))
                return button;
        }
        return nullptr;
    }

    // The message of the alert on the window, which OK then ends.
    QString endAlert()
    {
        QString message;
        [&] {
            QTRY_VERIFY(alertButton());
            message = appkit::attachedSheet(m_window.get())->findChild<AutoHeightTextField*>()->stringValue();
            alertButton()->click();
            QTRY_VERIFY(!appkit::attachedSheet(m_window.get()));
        }();
        return message;
    }

    // Runs an import of the document to its end: `choose` sets the sheet (none: every journal is
    // chosen), the sheet's OK starts the import. Answers the closing alert's message.
    QString importDocument(const QString& path, const std::function<void(MacJournalSelectorSheetController&)>& choose = {})
    {
        QSignalSpy ended(m_importer.get(), &MacJournalImporter::runEnded);
        chooseDocument(path);
        if (QTest::currentTestFailed())
            return {};
        [&] {
            QTRY_VERIFY(selectorSheet() || !ended.isEmpty());
            if (MacJournalSelectorSheetController* sheet = selectorSheet()) {
                if (choose)
                    choose(*sheet);
                else
                    sheet->outlineView()->selectAll();
                sheet->okButton()->click();
            }
        }();
        if (QTest::currentTestFailed())
            return {};
        const QString message = endAlert();
        [&] { QTRY_COMPARE(ended.count(), 1); }();
        return message;
    }

    static QString finished(int entries)
    {
        return QStringLiteral("%1 entries were imported from the MacJournal document.").arg(entries);
    }

    static void select(MacJournalSelectorSheetController& sheet, const QStringList& names)
    {
        for (QTreeWidgetItem* item : sheet.outlineView()->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
            item->setSelected(names.contains(item->text(0)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // East of UTC, so that a late evening in UTC is the next day here.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        DateAdditions::updateSystemTimeZone();
    }

    void init()
    {
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        m_window = std::make_unique<appkit::Window>();
        m_window->resize(800, 600);
        m_window->show();
        m_importer = std::make_unique<MacJournalImporter>();
        QVERIFY(m_importer->initWithDiary(diary()));
        ConfigurationNode node(MacJournalSelectorSheetController::configurationKey);
        node.setValue(QVariant(), MacJournalSelectorSheetController::conflictModeKey);
        node.setValue(QVariant(), MacJournalSelectorSheetController::importSubJournalsKey);
    }

    void cleanup()
    {
        m_importer.reset();
        m_window.reset();
        m_fixture.reset();
    }

    void theConflictModeDecidesForDaysWithText_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("imported");
        const QString imported = QStringLiteral("A walk\n\nIn the park");
        QTest::newRow("replace") << 0 << QStringLiteral("Written before") << imported << 1;
        QTest::newRow("keep") << 1 << QStringLiteral("Written before") << QStringLiteral("Written before") << 0;
        QTest::newRow("append") << 2 << QStringLiteral("Written before") << QStringLiteral("Written before\n\n") + imported << 1;
        QTest::newRow("replace, empty day") << 0 << QString() << imported << 1;
        QTest::newRow("keep, empty day") << 1 << QString() << imported << 1;
        QTest::newRow("append, empty day") << 2 << QString() << imported << 1;
        QTest::newRow("keep, a day of blanks") << 1 << QStringLiteral(" ") << QStringLiteral(" ") << 0;
    }

    void theConflictModeDecidesForDaysWithText()
    {
        QFETCH(int, mode);
        QFETCH(QString, written);
        QFETCH(QString, result);
        QFETCH(int, imported);
        if (!written.isNull())
            setText(day(3, 4), written);
        QVERIFY(m_fixture->save());
        const QString path = document({journal(QStringLiteral("Diary"), {entry(QStringLiteral("2011-03-04T09:00:00.000"), QStringLiteral("walk"), QStringLiteral("A walk"))})},
                                      {{QStringLiteral("walk.rtf"), rtf(QStringLiteral("In the park"))}});
        const QString message = importDocument(path, [mode](MacJournalSelectorSheetController& sheet) {
            sheet.outlineView()->selectAll();
            sheet.conflictModePopupButton()->setCurrentIndex(sheet.conflictModePopupButton()->findData(mode));
        });
        QCOMPARE(message, finished(imported));
        QCOMPARE(textOfDay(diary(), day(3, 4)), result);
        // Saved, and the choice kept for the next time.
        QVERIFY(!m_fixture->context().hasChanges());
        QCOMPARE(ConfigurationNode(MacJournalSelectorSheetController::configurationKey).value(MacJournalSelectorSheetController::conflictModeKey).toInt(), mode);
        m_fixture->reopen();
        QCOMPARE(textOfDay(diary(), day(3, 4)), result);
    }

    // Entries of one day, from one journal or several, become one text, journal after journal;
    // their day is the local day of their UTC time, or of their creation without a date.
    void theEntriesOfADayBecomeOneText()
    {
        const QString path = document(
            {journal(QStringLiteral("First"),
                     {entry(QStringLiteral("2011-03-04T09:00:00.000"), QStringLiteral("walk"), QStringLiteral("A walk")),
                      entry(QStringLiteral("2011-03-04T19:00:00.000"), std::nullopt, QStringLiteral("Dinner")),
                      [] {
                          Entry created = entry(std::nullopt, QStringLiteral("created"));
                          created.created = QStringLiteral("2011-03-06T10:00:00.000");
                          return created;
                      }(),
                      entry(QStringLiteral("sometime"), QStringLiteral("walk"), QStringLiteral("Never placed")),
                      entry(QStringLiteral("2011-03-04T23:30:00.000"), std::nullopt, QStringLiteral("Late"))}),
             journal(QStringLiteral("Second"),
                     {entry(QStringLiteral("2011-03-04T12:00:00.000"), QStringLiteral("second"), QStringLiteral("Lunch")),
                      entry(QStringLiteral("2011-03-07T12:00:00.000"), QStringLiteral("gone")),
                      entry(QStringLiteral("2011-03-08T12:00:00.000"), QStringLiteral("unreadable")),
                      entry(QStringLiteral("2011-03-09T12:00:00.000"), QStringLiteral("picture"))})},
            {{QStringLiteral("walk.rtf"), rtf(QStringLiteral("In the park"), "\\i ")},
             {QStringLiteral("created.txt"), QByteArray("From its creation")},
             {QStringLiteral("second.rtfd/TXT.rtf"), rtf(QStringLiteral("With friends"))},
             {QStringLiteral("unreadable.rtf"), QByteArray("no rich text")},
             {QStringLiteral("picture.html"), QByteArray("<img src='x.png'>")}});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing or invalid date for entry: <entry at line \\d+ topic=\"Never placed\"")));
        QCOMPARE(importDocument(path), finished(5));

        QCOMPARE(textOfDay(diary(), day(3, 4)), QStringLiteral("A walk\n\nIn the park\n\nDinner\n\nLunch\n\nWith friends"));
        QCOMPARE(textOfDay(diary(), day(3, 5)), QStringLiteral("Late"));
        QCOMPARE(textOfDay(diary(), day(3, 6)), QStringLiteral("From its creation"));
        // Days whose entries give no text have their day and an empty entry, and no text.
        for (const QDateTime& empty : {day(3, 7), day(3, 8), day(3, 9)}) {
            Day* found = diary()->dayWithDate(empty, false);
            QVERIFY(found);
            QVERIFY(found->textElementOnlyIfExists(true));
            QVERIFY(found->textElement()->isEmpty());
        }

        // Titles in the text entry's font made bold; texts with their own formats.
        const appkit::AttributedText text = diary()->dayWithDate(day(3, 4))->textElement()->text();
        QTextCursor cursor(const_cast<QTextDocument*>(&text.document()));
        cursor.setPosition(1);
        QVERIFY(cursor.charFormat().font().bold());
        cursor.setPosition(int(text.string().indexOf(QStringLiteral("In the park"))) + 1);
        QVERIFY(!cursor.charFormat().font().bold());
        QVERIFY(cursor.charFormat().font().italic());
    }

    void subJournalsComeAlongOnce_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<bool>("withSubJournals");
        QTest::addColumn<QList<int>>("importedDays");
        QTest::newRow("a journal and all below") << QStringList{QStringLiteral("Top")} << true << QList<int>{1, 2, 3};
        QTest::newRow("chosen directly and from above") << QStringList{QStringLiteral("Top"), QStringLiteral("Middle")} << true << QList<int>{1, 2, 3};
        QTest::newRow("the chosen one only") << QStringList{QStringLiteral("Top")} << false << QList<int>{1};
        QTest::newRow("two of three") << QStringList{QStringLiteral("Top"), QStringLiteral("Bottom")} << false << QList<int>{1, 3};
        QTest::newRow("one below") << QStringList{QStringLiteral("Middle")} << true << QList<int>{2, 3};
    }

    void subJournalsComeAlongOnce()
    {
        QFETCH(QStringList, chosen);
        QFETCH(bool, withSubJournals);
        QFETCH(QList<int>, importedDays);
        auto dated = [](int dayOfMonth) {
            return entry(QStringLiteral("2011-04-%1T10:00:00.000").arg(dayOfMonth, 2, 10, QLatin1Char('0')), std::nullopt,
                         QStringLiteral("Entry %1").arg(dayOfMonth));
        };
        const QString path = document({journal(QStringLiteral("Top"), {dated(1)},
                                               {journal(QStringLiteral("Middle"), {dated(2)}, {journal(QStringLiteral("Bottom"), {dated(3)})})})});
        const QString message = importDocument(path, [&](MacJournalSelectorSheetController& sheet) {
            select(sheet, chosen);
            sheet.importSubJournalsButton()->setChecked(withSubJournals);
        });
        QCOMPARE(message, finished(int(importedDays.size())));
        for (int dayOfMonth = 1; dayOfMonth <= 3; ++dayOfMonth)
            QCOMPARE(textOfDay(diary(), utc(2011, 4, dayOfMonth)),
                     importedDays.contains(dayOfMonth) ? QStringLiteral("Entry %1").arg(dayOfMonth) : QString());
        QCOMPARE(ConfigurationNode(MacJournalSelectorSheetController::configurationKey).value(MacJournalSelectorSheetController::importSubJournalsKey).toBool(),
                 withSubJournals);
    }

    // The tree shows every journal expanded with its dates and entries; OK does nothing while no
    // journal is chosen; the sheet starts with the choices kept last; Cancel imports nothing.
    void theSelectorSheet()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Journal locked = journal(QStringLiteral("Locked"), {entry(QStringLiteral("2011-05-01T10:00:00.000"), std::nullopt, QStringLiteral("Secret"))});
        locked.encrypted = true;
        const QString path = document({journal(QStringLiteral("Open"), {entry(QStringLiteral("2011-05-02T10:00:00.000"), std::nullopt, QStringLiteral("Plain"))},
                                               {locked})});
        ConfigurationNode node(MacJournalSelectorSheetController::configurationKey);
        node.setValue(1, MacJournalSelectorSheetController::conflictModeKey);
        node.setValue(false, MacJournalSelectorSheetController::importSubJournalsKey);
        QSignalSpy ended(m_importer.get(), &MacJournalImporter::runEnded);
        chooseDocument(path);
        QTRY_VERIFY(selectorSheet());
        MacJournalSelectorSheetController* sheet = selectorSheet();
        QCOMPARE(sheet->conflictMode(), 1);
        QVERIFY(!sheet->importSubJournalsButton()->isChecked());
        QTreeWidgetItem* open = sheet->outlineView()->topLevelItem(0);
        QVERIFY(open->isExpanded());
        QCOMPARE(open->text(0), QStringLiteral("Open"));
        QCOMPARE(open->text(1), QStringLiteral("Jan 2, 2010"));
        QCOMPARE(open->text(2), QStringLiteral("May 6, 2012"));
        QCOMPARE(open->text(3), QStringLiteral("1"));
        QCOMPARE(open->child(0)->text(0), QStringLiteral("Locked"));
        QCOMPARE(open->child(0)->text(3), MacJournalImporter::encryptedJournalString());
        QCOMPARE(MacJournalImporter::encryptedJournalString(), QStringLiteral("Encrypted"));

        sheet->okButton()->click();
        QCOMPARE(selectorSheet(), sheet);
        QVERIFY(ended.isEmpty());
        // An encrypted journal can be chosen as any other; Cancel ends without importing.
        open->child(0)->setSelected(true);
        QCOMPARE(sheet->selectedJournals().size(), 1);
        sheet->cancelButton()->click();
        QTRY_COMPARE(ended.count(), 1);
        QVERIFY(!appkit::attachedSheet(m_window.get()));
        QCOMPARE(dayCount(m_fixture->context()), 0);
        QCOMPARE(node.value(MacJournalSelectorSheetController::conflictModeKey).toInt(), 1);

        // A kept value that names no mode does not turn into replacing.
        node.setValue(QStringLiteral("replace everything"), MacJournalSelectorSheetController::conflictModeKey);
        chooseDocument(path);
        QTRY_VERIFY(selectorSheet());
        QCOMPARE(selectorSheet()->conflictMode(), 2);
        selectorSheet()->cancelButton()->click();
        QTRY_COMPARE(ended.count(), 2);

        // A cancelled panel ends the run at once.
        m_importer->import(m_window.get());
        QVERIFY(m_importer->openPanel());
        m_importer->openPanel()->reject();
        QTRY_COMPARE(ended.count(), 3);
        QCOMPARE(m_importer->stage(), MacJournalImporter::Stage::Idle);
        QLocale::setDefault(QLocale::c());
    }

    // The panel opens on the usual document when there is one, and at home otherwise (never in
    // the folder the program happened to be started from).
    void thePanelOpensOnTheUsualDocument()
    {
        const QString home = QDir::homePath();
        QVERIFY(QDir::setCurrent(m_documents.path()));
        m_importer->import(m_window.get());
        QVERIFY(m_importer->openPanel());
        QCOMPARE(m_importer->openPanel()->directory().absolutePath(), QDir(home).absolutePath());
        m_importer->openPanel()->reject();
        QTRY_COMPARE(m_importer->stage(), MacJournalImporter::Stage::Idle);

        const QString usual = writeDocument(home + QStringLiteral("/Library/Application Support/MacJournal"), QStringLiteral("MacJournal Data"),
                                            {journal(QStringLiteral("Diary"), {entry(QStringLiteral("2011-06-01T10:00:00.000"), std::nullopt, QStringLiteral("Hello"))})});
        m_importer->import(m_window.get());
        QVERIFY(m_importer->openPanel());
        QCOMPARE(m_importer->openPanel()->directory().absolutePath(), QFileInfo(usual).absolutePath());
        QCOMPARE(m_importer->openPanel()->selectedFiles().value(0), QFileInfo(usual).absoluteFilePath());
        m_importer->openPanel()->reject();
        QTRY_COMPARE(m_importer->stage(), MacJournalImporter::Stage::Idle);
        QVERIFY(QDir(QFileInfo(usual).absolutePath()).removeRecursively());
    }

    // Whatever is wrong with the document, the run ends with an alert and the diary is as it was.
    void documentsThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("message");
        const QString openingError = QStringLiteral("The MacJournal document could not be read.");
        QTest::newRow("index cut short") << QStringLiteral("cut") << QStringLiteral("unable to read macjournal index") << openingError;
        QTest::newRow("index beyond the limit") << QStringLiteral("large") << QStringLiteral("unable to read macjournal index") << openingError;
        QTest::newRow("index not packed") << QStringLiteral("plain") << QStringLiteral("unable to read macjournal index") << openingError;
        QTest::newRow("no index") << QStringLiteral("missing") << QStringLiteral("unable to read macjournal index") << openingError;
        QTest::newRow("index is a link") << QStringLiteral("link") << QStringLiteral("unable to read macjournal index") << openingError;
        QTest::newRow("index is a pipe") << QStringLiteral("pipe") << QStringLiteral("unable to read macjournal index") << openingError;
        QTest::newRow("index not XML") << QStringLiteral("text") << QStringLiteral("unable to parse macjournal index") << openingError;
        QTest::newRow("no bookcase") << QStringLiteral("nobookcase") << QStringLiteral("unable to fetch journals") << openingError;
        QTest::newRow("no journals") << QStringLiteral("nojournals") << QString() << QStringLiteral("The MacJournal document holds no journals.");
    }

    void documentsThatCannotBeRead()
    {
        QFETCH(QString, problem);
        QFETCH(QString, logged);
        QFETCH(QString, message);
        setText(day(3, 4), QStringLiteral("Kept"));
        QVERIFY(m_fixture->save());
        const QByteArray index = indexXml({journal(QStringLiteral("Diary"), {entry(QStringLiteral("2011-03-04T09:00:00.000"), std::nullopt, QStringLiteral("Lost"))})});
        QByteArray packed = gzip(index);
        if (problem == QStringLiteral("cut"))
            packed.chop(10);
        else if (problem == QStringLiteral("plain"))
            packed = index;
        else if (problem == QStringLiteral("text"))
            packed = gzip("MacJournal, not XML");
        else if (problem == QStringLiteral("nobookcase"))
            packed = gzip("<macjournalml><journal/></macjournalml>");
        else if (problem == QStringLiteral("nojournals"))
            packed = gzip("<macjournalml><bookcase><children/></bookcase></macjournalml>");
        else if (problem == QStringLiteral("large"))
            m_importer->setMaximumIndexSize(index.size() - 1);
        const QString path = writeDocument(m_documents.path(), problem, packed);
        const QString indexPath = path + QStringLiteral("/index.mjml.gz");
        if (problem == QStringLiteral("missing")) {
            QVERIFY(QFile::remove(indexPath));
        } else if (problem == QStringLiteral("link")) {
            QVERIFY(QFile::rename(indexPath, m_documents.filePath(QStringLiteral("elsewhere.gz"))));
            QVERIFY(QFile::link(m_documents.filePath(QStringLiteral("elsewhere.gz")), indexPath));
        } else if (problem == QStringLiteral("pipe")) {
            QVERIFY(QFile::remove(indexPath));
            QCOMPARE(mkfifo(QFile::encodeName(indexPath).constData(), 0600), 0);
        }
        if (!logged.isNull())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged)));
        const QString alert = importDocument(path);
        QVERIFY2(alert.startsWith(message), qPrintable(alert));
        QVERIFY(!m_fixture->context().hasChanges());
        QCOMPARE(dayCount(m_fixture->context()), 1);
        QCOMPARE(textOfDay(diary(), day(3, 4)), QStringLiteral("Kept"));
    }

    // Changes of the user that cannot be saved first stop the import before it writes; they
    // stay for a later save.
    void unsavedChangesThatCannotBeSavedStopTheImport()
    {
        QVERIFY(m_fixture->save());
        const QString path = document({journal(QStringLiteral("Diary"), {entry(QStringLiteral("2011-03-04T09:00:00.000"), std::nullopt, QStringLiteral("Imported"))})});
        setText(day(3, 5), QStringLiteral("Typed, not saved"));
        std::unique_ptr<store::sqlite::Connection> other;
        const QString message = importDocument(path, [&](MacJournalSelectorSheetController& sheet) {
            sheet.outlineView()->selectAll();
            other = m_fixture->holdWriteLock();
        });
        QCOMPARE(message, QStringLiteral("The MacJournal entries could not be imported. The diary is as it was."));
        QVERIFY(!diary()->dayWithDate(day(3, 4), false));
        QCOMPARE(textOfDay(diary(), day(3, 5)), QStringLiteral("Typed, not saved"));
        QVERIFY(m_fixture->context().hasChanges());
        QVERIFY(other->exec(QStringLiteral("ROLLBACK"), nullptr));
        QVERIFY(m_fixture->save());
    }

    void aFailedSaveEndsTheImportAndKeepsWhatWasSaved_data()
    {
        QTest::addColumn<int>("dayCount");
        QTest::addColumn<int>("turnLength");
        QTest::addColumn<int>("saveInterval");
        QTest::addColumn<int>("othersSaveAtTurn");
        QTest::addColumn<int>("lockAtTurn");
        QTest::addColumn<int>("saved");
        const int hour = 3600000;
        // One day per turn: turn n of the import (counted from the first one that comes after
        // a written day) begins with n days written.
        QTest::newRow("each turn saved") << 5 << 0 << 0 << 0 << 1 << 1;
        QTest::newRow("saved by another meanwhile") << 5 << 0 << hour << 2 << 3 << 2;
        QTest::newRow("nothing saved yet") << 5 << 0 << hour << 0 << 1 << 0;
        // However long a turn may be, a save takes a batch of days at most, and the turn ends
        // with it.
        QTest::newRow("a batch of days saved") << 40 << hour << hour << 0 << 1 << int(MacJournalImportRun::daysReadAhead);
    }

    // A save that fails within the import drops what was not saved yet and ends the import;
    // what was saved before, by the import or by another (the autosave, a collector), stays,
    // and the alert says how much that was. Nothing waits unsaved.
    void aFailedSaveEndsTheImportAndKeepsWhatWasSaved()
    {
        QFETCH(int, dayCount);
        QFETCH(int, turnLength);
        QFETCH(int, saveInterval);
        QFETCH(int, othersSaveAtTurn);
        QFETCH(int, lockAtTurn);
        QFETCH(int, saved);
        const QDate first(2011, 6, 1);
        QList<Entry> entries;
        for (int number = 0; number < dayCount; ++number)
            entries.append(entry(first.addDays(number).toString(Qt::ISODate) + QStringLiteral("T10:00:00.000"), std::nullopt,
                                 QStringLiteral("Day %1").arg(number)));
        const QString path = document({journal(QStringLiteral("Diary"), entries)});
        QVERIFY(m_fixture->save());
        m_importer->setTurnLength(std::chrono::milliseconds(turnLength));
        m_importer->setSaveInterval(std::chrono::milliseconds(saveInterval));
        std::unique_ptr<store::sqlite::Connection> other;
        int turn = 0;
        connect(m_importer.get(), &MacJournalImporter::progressed, this, [&](double fraction) {
            if (m_importer->stage() != MacJournalImporter::Stage::Importing || fraction <= 0.5)
                return;
            ++turn;
            if (turn == othersSaveAtTurn)
                QVERIFY(m_fixture->save());
            if (turn == lockAtTurn)
                other = m_fixture->holdWriteLock();
        });
        const QString message = importDocument(path);
        QCOMPARE(message, saved > 0 ? QStringLiteral("The import stopped because of an error. %1 entries had been imported and saved before; the rest was not imported.").arg(saved)
                                    : QStringLiteral("The MacJournal entries could not be imported. The diary is as it was."));
        QVERIFY(!m_fixture->context().hasChanges());
        QVERIFY(other->exec(QStringLiteral("ROLLBACK"), nullptr));
        other.reset();
        m_fixture->reopen();
        for (int number = 0; number < dayCount; ++number) {
            const QDateTime date(first.addDays(number), QTime(0, 0), Qt::UTC);
            if (number < saved)
                QCOMPARE(textOfDay(diary(), date), QStringLiteral("Day %1").arg(number));
            else
                QVERIFY(!diary()->dayWithDate(date, false));
        }
    }

    // The importer may go at any turn (the program quits): what it wrote by then is saved and
    // whole, day by day.
    void anImporterThatGoesLeavesNothingHalfDone()
    {
        QList<Entry> entries;
        QMap<QString, QByteArray> items;
        for (int dayOfMonth = 1; dayOfMonth <= 30; ++dayOfMonth) {
            entries.append(entry(QStringLiteral("2011-09-%1T10:00:00.000").arg(dayOfMonth, 2, 10, QLatin1Char('0')), QStringLiteral("t%1").arg(dayOfMonth),
                                 QStringLiteral("Title %1").arg(dayOfMonth)));
            items.insert(QStringLiteral("t%1.rtf").arg(dayOfMonth), rtf(QStringLiteral("Text %1").arg(dayOfMonth)));
        }
        const QString path = document({journal(QStringLiteral("Diary"), entries)}, items);
        // One day per turn, and saved only when the run ends.
        m_importer->setTurnLength(std::chrono::milliseconds(0));
        m_importer->setSaveInterval(std::chrono::hours(1));
        int importTurns = 0;
        bool gone = false;
        // Goes at the next turn of the event loop after the third turn of the import began.
        connect(m_importer.get(), &MacJournalImporter::progressed, this, [&](double fraction) {
            if (m_importer->stage() == MacJournalImporter::Stage::Importing && fraction > 0.5 && ++importTurns == 3) {
                QTimer::singleShot(0, this, [&] {
                    m_importer->dispose();
                    m_importer.reset();
                    gone = true;
                });
            }
        });
        chooseDocument(path);
        QTRY_VERIFY(selectorSheet());
        selectorSheet()->outlineView()->selectAll();
        selectorSheet()->okButton()->click();
        QTRY_VERIFY(gone);
        QVERIFY(!m_fixture->context().hasChanges());
        QTRY_VERIFY(!appkit::attachedSheet(m_window.get()));
        m_fixture->reopen();
        int imported = 0;
        for (int dayOfMonth = 1; dayOfMonth <= 30; ++dayOfMonth) {
            const QString text = textOfDay(diary(), utc(2011, 9, dayOfMonth));
            if (text.isNull())
                break;
            QCOMPARE(text, QStringLiteral("Title %1\n\nText %1").arg(dayOfMonth));
            ++imported;
        }
        QVERIFY(imported >= 3 && imported < 30);
        QVERIFY(!diary()->dayWithDate(utc(2011, 9, imported + 1), false));
    }

    // The main program's File menu reaches the import through its own item.
    void theMainWindowsItemStartsTheImport()
    {
        foundation::ClassRegistry::shared().registerClass<MacJournalImporter>();
        DiaryDatabaseController database;
        QVERIFY(database.loadDatabase());
        {
            MainWindowController controller(&database);
            controller.showWindow();
            MainWindow* window = controller.mainWindow();
            QVERIFY(controller.macJournalImporter());
            QVERIFY(window->validateMenuItem(MainWindow::Item::ImportMacJournal));
            QAction* item = window->action(MainWindow::Item::ImportMacJournal);
            QCOMPARE(item->text(), QStringLiteral("Import MacJournal Document…"));
            item->trigger();
            QFileDialog* panel = nullptr;
            QTRY_VERIFY((panel = window->findChild<QFileDialog*>()) && panel->isVisible());
            panel->reject();
            QTRY_VERIFY(!window->findChild<QFileDialog*>());
            controller.dispose();
        }
        database.unloadDatabase();
    }
};

LORVENDALE_TEST_MAIN(MacJournalImportTest)
#include "tst_macjournalimport.moc"
