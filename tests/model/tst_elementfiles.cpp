#include "DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "Core/model/CameraImageFile.h"
#include "Core/model/CameraImageThumbnailFile.h"
#include "Core/model/Day.h"
#include "Core/model/ElementFileRemoval.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/PhotoFile.h"
#include "Core/model/PhotoThumbnailFile.h"
#include "Core/model/ScreenCaptureFile.h"
#include "Core/model/ScreenCaptureThumbnailFile.h"
#include "Core/store/ContextAdditions.h"

#include <QCoreApplication>
#include <QDir>
#include <QtTest>

using diarytest::DiaryFixture;

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class ElementFilesTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DiaryFixture> m_fixture;
    store::Context& context() { return m_fixture->context(); }
    Diary* diary() { return m_fixture->diary(); }
    QString filesFolder() { return QDir(diary()->dataPath()).filePath(QStringLiteral("files")); }

    MailFile* newMailFile()
    {
        MailFile* file = MailFile::insert(&context());
        file->setDiary(diary());
        return file;
    }

    // A mail of a day with its stored message.
    MailElementItem* newMailWithMessage(const QByteArray& message)
    {
        MailElementItem* mail = MailElementItem::insertWithInternalID(&context(), QStringLiteral("<%1@example.org>").arg(message.size()));
        mail->setElement(diary()->dayWithDate(QDateTime(QDate(2013, 1, 5), QTime(), Qt::UTC))->mailElement());
        MailFile* file = newMailFile();
        file->setItem(mail);
        if (!file->copyData(message))
            return nullptr;
        return mail;
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<DiaryFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void eachKindHasItsExtension_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("extension");
        QTest::newRow("mail") << "MailFile" << "emlx";
        QTest::newRow("camera image") << "CameraImageFile" << "jpeg";
        QTest::newRow("camera thumbnail") << "CameraImageThumbnailFile" << "jpeg";
        QTest::newRow("screen capture") << "ScreenCaptureFile" << "jpg";
        QTest::newRow("screen thumbnail") << "ScreenCaptureThumbnailFile" << "jpg";
        QTest::newRow("photo") << "PhotoFile" << "png";
        QTest::newRow("photo thumbnail") << "PhotoThumbnailFile" << "jpeg";
    }

    void eachKindHasItsExtension()
    {
        QFETCH(QString, entity);
        QFETCH(QString, extension);
        auto* file = dynamic_cast<File*>(context().insertNewObject(entity));
        QVERIFY(file);
        QCOMPARE(file->entityClass().name(), entity);
        QCOMPARE(file->extension(), extension);
        file->setDiary(diary());
        QVERIFY(file->fullPath().endsWith(QLatin1Char('.') + extension));
    }

    void numbersFollowTheOrderOfTheFirstPath()
    {
        const qint64 first = diary()->nextFileID();
        MailFile* early = newMailFile();
        MailFile* late = newMailFile();
        QVERIFY(!QFileInfo::exists(filesFolder()));
        QCOMPARE(late->fullPath(), QDir(filesFolder()).filePath(QStringLiteral("%1.emlx").arg(first)));
        QVERIFY(QFileInfo(filesFolder()).isDir());
        QCOMPARE(QDir(m_fixture->storeDirectory()).relativeFilePath(filesFolder()), QStringLiteral("Diary_62/files"));
        QCOMPARE(early->fullPath(), QDir(filesFolder()).filePath(QStringLiteral("%1.emlx").arg(first + 1)));
        QCOMPARE(late->internalID(), first);
        QCOMPARE(early->internalID(), first + 1);
        QCOMPARE(diary()->nextFileID(), first + 2);
        // Asking again changes nothing.
        late->fullPath();
        QCOMPARE(diary()->nextFileID(), first + 2);
    }

    void aNumberedFileKeepsItsNumber()
    {
        MailFile* imported = newMailFile();
        imported->setInternalID(500);
        const qint64 next = diary()->nextFileID();
        QCOMPARE(QFileInfo(imported->fullPath()).fileName(), QStringLiteral("500.emlx"));
        QCOMPARE(diary()->nextFileID(), next);
    }

    void numbersAreNeverHandedOutAgain()
    {
        QList<MailElementItem*> mails;
        for (int i = 1; i <= 3; ++i)
            mails.append(newMailWithMessage(QByteArray(i, 'x')));
        QVERIFY(m_fixture->save());
        const qint64 highest = *mails.last()->file()->internalID();
        context().deleteObject(mails.last());
        QVERIFY(m_fixture->save());

        m_fixture->reopen();
        MailFile* next = newMailFile();
        next->fullPath();
        QCOMPARE(next->internalID(), highest + 1);
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        const QList<store::ManagedObject*> files = ContextAdditions::fetchObjects(context(), MailFile::staticEntityClass(), {});
        QSet<qint64> numbers;
        for (store::ManagedObject* object : files)
            numbers.insert(*static_cast<File*>(object)->internalID());
        QCOMPARE(numbers.size(), files.size());
        QVERIFY(!numbers.contains(highest));
    }

    void thePathIsTheSameAfterALoad()
    {
        MailElementItem* mail = newMailWithMessage("From: a\n\nhello");
        const QString path = mail->file()->fullPath();
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        MailFile* file = ContextAdditions::fetchObjectsOf<MailFile>(context(), {}).value(0);
        QVERIFY(file);
        QCOMPARE(file->fullPath(), path);
        QCOMPARE(file->readData(), QByteArray("From: a\n\nhello"));
    }

    void noPathWithoutDataFolderOrExtension()
    {
        const qint64 next = diary()->nextFileID();
        diary()->setDataPath(QString());
        MailFile* file = newMailFile();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": missing diary data path$")));
        QVERIFY(file->fullPath().isNull());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": missing diary data path$")));
        QVERIFY(!file->copyData("data"));
        QCOMPARE(diary()->nextFileID(), next);
        QVERIFY(!file->internalID());

        diary()->setDataPath(m_fixture->database().dataPathForObject(diary()));
        file->setExtension(QString());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": extension missing$")));
        QVERIFY(file->fullPath().isNull());
        QCOMPARE(diary()->nextFileID(), next);
    }

    void dataIsReadBackAsWritten_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("text") << QByteArray("Subject: hello\r\n\r\nbody\n");
        QTest::newRow("binary") << QByteArray("\x00\xff\x89PNG\r\n\x1a\n\x00", 10);
        QTest::newRow("empty") << QByteArray("");
        QByteArray large(3 * 1024 * 1024 + 17, '\0');
        for (qsizetype i = 0; i < large.size(); ++i)
            large[i] = char(i * 31 % 251);
        QTest::newRow("larger than a chunk") << large;
    }

    void dataIsReadBackAsWritten()
    {
        QFETCH(QByteArray, data);
        MailFile* file = newMailFile();
        QVERIFY(file->readData().isNull());
        QVERIFY(file->copyData(data));
        QCOMPARE(file->readData(), data);
        QVERIFY(!file->readData().isNull());

        // A copy by path reads back the same.
        auto* copy = CameraImageFile::insert(&context());
        copy->setDiary(diary());
        QVERIFY(copy->copyDataFromFile(file));
        QCOMPARE(copy->readData(), data);
        // No temporary files are left beside them.
        QCOMPARE(namesIn(filesFolder()).size(), 2);
    }

    void writingReplacesAndNullRemoves()
    {
        MailFile* file = newMailFile();
        QVERIFY(file->copyData("first"));
        QVERIFY(file->copyData("second, longer"));
        QCOMPARE(file->readData(), QByteArray("second, longer"));
        QVERIFY(file->copyData("3"));
        QCOMPARE(contentsOf(file->fullPath()), QByteArray("3"));
        QVERIFY(file->copyData(QByteArray()));
        QVERIFY(!QFileInfo::exists(file->fullPath()));
        // Nothing to remove is no failure.
        QVERIFY(file->copyData(QByteArray()));
        QVERIFY(file->readData().isNull());
    }

    void aFailedCopyKeepsTheBytes()
    {
        MailFile* file = newMailFile();
        QVERIFY(file->copyData("kept"));
        const QString missing = QDir(m_fixture->storeDirectory()).filePath(QStringLiteral("no-such-message.emlx"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": unable to copy file from path '.*no-such-message\\.emlx' to path '.*\\.emlx': .+")));
        QVERIFY(!file->copyDataFromPath(missing));
        QCOMPARE(file->readData(), QByteArray("kept"));
        QCOMPARE(namesIn(filesFolder()).size(), 1);

        // A directory in the way of the file: the write fails and says so.
        MailFile* blocked = newMailFile();
        QVERIFY(QDir().mkpath(blocked->fullPath()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": unable to create file at path '.*\\.emlx': .*")));
        QVERIFY(!blocked->copyData("data"));
    }

    void copyingFromAPath()
    {
        const QString source = QDir(m_fixture->storeDirectory()).filePath(QStringLiteral("message.emlx"));
        writeFile(source, "Subject: copied\n");
        MailFile* file = newMailFile();
        QVERIFY(file->copyData("older"));
        QVERIFY(file->copyDataFromPath(source));
        QCOMPARE(file->readData(), QByteArray("Subject: copied\n"));
        QVERIFY(QFileInfo::exists(source));
    }

    void mailFilesAskToBeIndexed()
    {
        MailFile* file = newMailFile();
        QVERIFY(!file->updateIndexRequired());
        file->setItem(MailElementItem::insertWithInternalID(&context(), QStringLiteral("<a@b>")));
        QVERIFY(file->updateIndexRequired());
        file->setUpdateIndexRequired(false);
        QVERIFY(file->copyData("message"));
        QVERIFY(file->updateIndexRequired());
        file->setUpdateIndexRequired(false);
        QVERIFY(file->copyDataFromFile(file));
        QVERIFY(file->updateIndexRequired());
    }

    void filesOfDeletedItemsGoAfterTheSave_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("removed");
        QTest::newRow("saved") << "saved" << true;
        QTest::newRow("save fails") << "save fails" << false;
        QTest::newRow("rolled back") << "rolled back" << false;
        QTest::newRow("day deleted and saved") << "day deleted and saved" << true;
    }

    void filesOfDeletedItemsGoAfterTheSave()
    {
        QFETCH(QString, ending);
        QFETCH(bool, removed);
        MailElementItem* mail = newMailWithMessage("From: someone\n\nkept until saved");
        MailElementItem* other = newMailWithMessage("From: other\n\nnot deleted");
        QVERIFY(mail && other);
        other->setElement(diary()->dayWithDate(QDateTime(QDate(2013, 1, 6), QTime(), Qt::UTC))->mailElement());
        QVERIFY(m_fixture->save());
        const QString path = mail->file()->fullPath();
        const QString otherPath = other->file()->fullPath();

        QStringList toRemove;
        connect(&context(), &store::Context::didSave, this,
                [&](const store::ChangeSet& saved) { toRemove += ElementFileRemoval::pathsOfDeletedFiles(saved, diary()); });

        if (ending == QLatin1String("day deleted and saved"))
            context().deleteObject(mail->element()->day());
        else
            context().deleteObject(mail);
        context().processPendingChanges();
        QVERIFY(mail->file() == nullptr || mail->file()->isDeleted());
        if (ending == QLatin1String("save fails")) {
            // Something else in the same save cannot be stored.
            Day::insert(&context());
            foundation::Error error;
            QVERIFY(!context().save(&error));
        } else if (ending == QLatin1String("rolled back")) {
            context().rollback();
        } else {
            QVERIFY(m_fixture->save());
        }
        QVERIFY(ElementFileRemoval::removeFiles(toRemove));
        QCOMPARE(toRemove, removed ? QStringList{path} : QStringList{});
        QCOMPARE(QFileInfo::exists(path), !removed);
        QVERIFY(QFileInfo::exists(otherPath));
        if (ending == QLatin1String("rolled back"))
            QCOMPARE(mail->file()->readData(), QByteArray("From: someone\n\nkept until saved"));
    }

    void aFileThatWasNeverWrittenLeavesNothingToRemove()
    {
        MailFile* file = newMailFile();
        QVERIFY(m_fixture->save());
        const qint64 next = diary()->nextFileID();
        context().deleteObject(file);
        store::ChangeSet saved;
        connect(&context(), &store::Context::didSave, this, [&](const store::ChangeSet& changes) { saved = changes; });
        QVERIFY(m_fixture->save());
        QCOMPARE(saved.deleted.size(), 1);
        QVERIFY(ElementFileRemoval::pathsOfDeletedFiles(saved, diary()).isEmpty());
        QCOMPARE(diary()->nextFileID(), next);
        QVERIFY(!context().hasChanges());
    }

    void aFileRemovedByHandIsReported()
    {
        MailElementItem* mail = newMailWithMessage("gone already");
        MailElementItem* other = newMailWithMessage("still here");
        QVERIFY(m_fixture->save());
        const QString gone = mail->file()->fullPath();
        const QString present = other->file()->fullPath();
        QVERIFY(QFile::remove(gone));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ElementFileRemoval: unable to delete file at path '.*': .*")));
        QVERIFY(!ElementFileRemoval::removeFiles({gone, present}));
        QVERIFY(!QFileInfo::exists(present));
    }
};

LORVENDALE_TEST_CORE_MAIN(ElementFilesTest)
#include "tst_elementfiles.moc"
