#include "DayPageFixture.h"
#include "ListViewFixture.h"
#include "support/TestEnvironment.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "MacOS/daypage/mail/MailElementTableView.h"
#include "MacOS/daypage/mail/MailElementValueTransformers.h"
#include "MacOS/daypage/mail/MailElementViewController.h"
#include "MacOS/daypage/mail/OpenedMailCopies.h"
#include "MacOS/shell/undo/UndoController.h"
#include "platform/appkit/PreviewPanel.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/UndoManager.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include "support/FileTimes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace daypagetest;

namespace {

const QString mailView = QStringLiteral("MailElementViewController");

QByteArray framed(const QByteArray& message)
{
    return QByteArray::number(message.size()) + '\n' + message;
}

} // namespace

// The day's mails: listed, previewed and deleted with undo.
class MailElementViewTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListDayFixture> m_fixture;

    MailElement* mailElement() { return m_fixture->shownDay()->mailElement(); }

    MailElementItem* addMail(MailElement* element, const QString& subject, int minute)
    {
        store::Context* context = &m_fixture->context();
        MailElementItem* item = MailElementItem::insertWithInternalID(context, QStringLiteral("<%1@example.org>").arg(subject));
        item->setSubject(subject);
        item->setFrom(QStringLiteral("Ada <ada@example.org>"));
        item->setDate(m_fixture->date().addSecs(8 * 3600 + minute * 60));
        item->setElement(element);
        MailFile* file = MailFile::insert(context);
        file->setDiary(m_fixture->diary());
        const QByteArray message = "From: Ada <ada@example.org>\nTo: me@example.org\nSubject: " + subject.toUtf8()
            + "\nContent-Type: text/plain; charset=utf-8\n\nThe text of " + subject.toUtf8() + ".\n";
        file->copyData(framed(message));
        file->setItem(item);
        return item;
    }

    QList<MailElementItem*> addMails(MailElement* element, int count)
    {
        QList<MailElementItem*> items;
        for (int i = 0; i < count; ++i)
            items.append(addMail(element, QStringLiteral("Letter %1").arg(i), i));
        return items;
    }

private Q_SLOTS:
    void initTestCase() { foundation::ClassRegistry::shared().registerClass<MailElementViewController>(); }

    void init()
    {
        m_fixture = std::make_unique<ListDayFixture>(day(2022, 3, 4));
    }

    void cleanup()
    {
        if (appkit::PreviewPanel::sharedPreviewPanelExists())
            appkit::PreviewPanel::sharedPreviewPanel()->orderOut();
        m_fixture.reset();
    }

    void theFirstMailACollectorStoresSwitchesTheEmptyViewToTheTable()
    {
        MailElement* element = mailElement();
        ShownElementView shown(mailView, element);
        auto* view = shown.controller<MailElementViewController>();
        QVERIFY(view);
        QCOMPARE(view->visibleView(), view->emptyView());
        QVERIFY(view->summaryLine().isEmpty());

        // As the collector stores a mail: inserted, then saved.
        addMail(element, QStringLiteral("Hello"), 0);
        QVERIFY(m_fixture->context().save());
        QTRY_COMPARE(view->visibleView(), view->dataView());
        QCOMPARE(view->summaryLine(), QStringLiteral("1"));
        QCOMPARE(view->tableModel()->rowCount(), 1);
        QCOMPARE(view->tableModel()->index(0, 1).data().toString(), QStringLiteral("Hello"));
        // The table grew to hold its row.
        QVERIFY(view->dataView()->height() >= view->mailTableView()->requiredHeight());
    }

    void mailsTheUserDeletedAreNotListed()
    {
        MailElement* element = mailElement();
        const QList<MailElementItem*> items = addMails(element, 2);
        items.first()->setDeletedByUser(true);
        ShownElementView shown(mailView, element);
        auto* view = shown.controller<MailElementViewController>();
        QCOMPARE(view->tableModel()->rowCount(), 1);
        QCOMPARE(view->summaryLine(), QStringLiteral("1"));
    }

    void deletingAsksThenDeletesWithUndoAndShowsProgressAboveThree_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("progressSheets");
        QTest::newRow("three mails: no progress") << 3 << 0;
        QTest::newRow("four mails: progress") << 4 << 1;
    }

    void deletingAsksThenDeletesWithUndoAndShowsProgressAboveThree()
    {
        QFETCH(int, selected);
        QFETCH(int, progressSheets);
        MailElement* element = mailElement();
        addMails(element, 5);
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(mailView, element);
        auto* view = shown.controller<MailElementViewController>();
        MailElementTableView* table = view->mailTableView();
        QCOMPARE(table->model()->rowCount(), 5);

        // Without a selection the delete key does nothing.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Delete);
        QVERIFY(!sheetButton(shown.window(), QStringLiteral("Delete")));

        QList<qsizetype> rows;
        for (int row = 0; row < selected; ++row)
            rows.append(row);
        view->arrayController()->setSelectionIndexes(rows);
        QCOMPARE(table->selectionModel()->selectedRows().size(), selected);

        // Cancelling keeps them.
        QTest::keyClick(table, Qt::Key_Backspace);
        QPushButton* cancel = sheetButton(shown.window(), QStringLiteral("Cancel"));
        QVERIFY(cancel);
        cancel->click();
        QTRY_VERIFY(!sheetButton(shown.window(), QStringLiteral("Cancel")));
        QCOMPARE(table->model()->rowCount(), 5);

        ProgressSheetCounter progress;
        QTest::keyClick(table, Qt::Key_Delete);
        QPushButton* confirm = sheetButton(shown.window(), QStringLiteral("Delete"));
        QVERIFY(confirm);
        confirm->click();
        QTRY_COMPARE(table->model()->rowCount(), 5 - selected);
        QCOMPARE(progress.count, progressSheets);
        QCOMPARE(view->deleteProgressSheet(), nullptr);
        QTRY_VERIFY(!appkit::attachedSheet(shown.window()));
        // The mails stay in the store, marked, without their messages.
        int marked = 0;
        for (MailElementItem* item : element->items()) {
            if (item->deletedByUser()) {
                ++marked;
                QCOMPARE(item->file(), nullptr);
            }
        }
        QCOMPARE(marked, selected);

        auto* undo = qobject_cast<UndoController*>(m_fixture->diary()->undoController());
        QTRY_VERIFY(undo->undoManager()->canUndo());
        undo->undoManager()->undo();
        QTRY_COMPARE(table->model()->rowCount(), 5);
        for (MailElementItem* item : element->items())
            QVERIFY(item->file());
    }

    void thePreviewFollowsTheSelection()
    {
        MailElement* element = mailElement();
        addMails(element, 3);
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(mailView, element);
        auto* view = shown.controller<MailElementViewController>();
        MailElementTableView* table = view->mailTableView();
        appkit::PreviewPanel* panel = appkit::PreviewPanel::sharedPreviewPanel();

        view->arrayController()->setSelectionIndex(0);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(panel->isVisible());
        QVERIFY(table->isQuickLookPreviewController());
        QVERIFY2(panel->shownText().contains(QStringLiteral("Subject: Letter 0")), qPrintable(panel->shownText()));
        QVERIFY(panel->shownText().contains(QStringLiteral("The text of Letter 0.")));

        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(view->arrayController()->selectionIndex(), 1);
        QCOMPARE(panel->currentPreviewItemIndex(), 1);
        QVERIFY(panel->shownText().contains(QStringLiteral("The text of Letter 1.")));

        // Space toggles; escape closes; an empty selection closes.
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(!panel->isVisible());
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(panel->isVisible());
        QTest::keyClick(table, Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(panel->isVisible());
        view->arrayController()->setSelectionIndexes({});
        QVERIFY(!panel->isVisible());
    }

    // The mail program gets the bare message as a copy, which goes a while after it was handed
    // over, or at once when the desktop could not open it.
    void anOpenedMailLeavesNoCopyBehind_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("handed over") << true;
        QTest::newRow("the desktop cannot open it") << false;
    }

    void anOpenedMailLeavesNoCopyBehind()
    {
        QFETCH(bool, opens);
        MailElement* element = mailElement();
        addMails(element, 2);
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(mailView, element);
        auto* view = shown.controller<MailElementViewController>();
        m_fixture->workspace().opens = opens;
        OpenedMailCopies::shared().setKeepInterval(std::chrono::milliseconds(300));
        view->arrayController()->setSelectionIndex(1);
        view->openSelectedItemsInAppleMail();
        QCOMPARE(m_fixture->workspace().opened.size(), 1);
        QFile copy(m_fixture->workspace().opened.first().toLocalFile());
        if (opens) {
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QVERIFY(copy.readAll().startsWith("From: Ada <ada@example.org>\nTo: me@example.org\nSubject: Letter 1\n"));
            copy.close();
        }
        QTRY_VERIFY(!copy.exists());
        QVERIFY(QDir(OpenedMailCopies::shared().folder()).isEmpty());
        OpenedMailCopies::shared().setKeepInterval(OpenedMailCopies::defaultKeepInterval);
    }

    // What an earlier run left goes at the start; a copy of this run stays.
    void copiesOfAnEarlierRunGoAtTheStart()
    {
        QTemporaryDir folder;
        const QString left = folder.filePath(QStringLiteral("left.eml"));
        QVERIFY(testsupport::writeFile(left, "From: a@example.org\n\nold\n"));
        QVERIFY(testsupport::setModificationTime(left, QDateTime::currentDateTimeUtc().addDays(-3)));
        const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(-1);
        const QString fresh = folder.filePath(QStringLiteral("fresh.eml"));
        QVERIFY(testsupport::writeFile(fresh, "From: b@example.org\n\nnew\n"));
        OpenedMailCopies::removeCopiesWrittenBefore(folder.path(), started);
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(!QFile::exists(left));
        QVERIFY(QFile::exists(fresh));
    }

    void searchHitsMarkTheRowsOfTheirMessages()
    {
        MailElement* element = mailElement();
        const QList<MailElementItem*> items = addMails(element, 3);
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(mailView, element);
        auto* view = shown.controller<MailElementViewController>();
        const int hitRow = int(view->arrayController()->arrangedItems().indexOf(items.at(1)));
        view->highlight({SearchHighlight::make(element, {{QStringLiteral("File"), QVariant::fromValue<store::ManagedObject*>(items.at(1)->file())}}),
                         SearchHighlight::make(element, {{QStringLiteral("Item"), QVariant::fromValue<store::ManagedObject*>(items.at(2))}})});
        for (int row = 0; row < 3; ++row)
            QCOMPARE(view->shouldHighlightRow(view->mailTableView(), row), row == hitRow);
        view->highlight({});
        QVERIFY(!view->shouldHighlightRow(view->mailTableView(), hitRow));
    }

    void theMenuTransformersEnableBySelection_data()
    {
        QTest::addColumn<QVariant>("selection");
        QTest::addColumn<bool>("deleteAndOpen");
        QTest::addColumn<bool>("openInMail");
        QTest::newRow("none") << QVariant() << true << false;
        QTest::newRow("empty") << QVariant(QVariantList()) << false << false;
        QTest::newRow("one") << QVariant(QVariantList{1}) << true << true;
    }

    void theMenuTransformersEnableBySelection()
    {
        QFETCH(QVariant, selection);
        QFETCH(bool, deleteAndOpen);
        QFETCH(bool, openInMail);
        QCOMPARE(MailElementDeleteMenuItemEnabledValueTransformer().transformedValue(selection).toBool(), deleteAndOpen);
        QCOMPARE(MailElementOpenEmailsMenuEnableValueTransformer().transformedValue(selection).toBool(), deleteAndOpen);
        QCOMPARE(MailElementOpenUsingAppleMailValueTransformer().transformedValue(selection).toBool(), openInMail);
    }

    void ownAddressesReadAsOneLineAndBack()
    {
        const MailAddressesArrayToStringValueTransformer transformer;
        QCOMPARE(transformer.reverseTransformedValue(QStringLiteral("ada@example.org, bob;carol@example.org")).toStringList(),
                 (QStringList{QStringLiteral("ada@example.org"), QStringLiteral("carol@example.org")}));
        QCOMPARE(transformer.transformedValue(QStringList()).toString(), QString());
        QCOMPARE(transformer.transformedValue(QStringList{QStringLiteral("a@b"), QStringLiteral("c@d")}).toString(), QStringLiteral("a@b, c@d"));
        QCOMPARE(transformer.transformedValue(42).toString(), QString());
        QCOMPARE(transformer.reverseTransformedValue(42).toStringList(), QStringList());
    }
};

LORVENDALE_TEST_MAIN(MailElementViewTest)
#include "tst_mailelementview.moc"
