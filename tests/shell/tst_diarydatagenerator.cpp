#include "support/TestEnvironment.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/PhotoElement.h"
#include "Core/model/PhotoElementItem.h"
#include "Core/model/PhotoFile.h"
#include "Core/model/TextElement.h"
#include "Core/model/Topic.h"
#include "Core/model/TopicElement.h"
#include "Core/model/TopicElementItem.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/images/PhotoImportHelper.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/progress/ProgressIndicator.h"
#include "MacOS/shell/testdata/DiaryDataGenerator.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/Context.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

QString writeWordList(const QByteArray& contents)
{
    const QString path = QDir(testsupport::homePath()).filePath(QStringLiteral("words"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(contents);
    return path;
}

QList<Day*> daysByDate(Diary* diary)
{
    QList<Day*> days = diary->days();
    std::sort(days.begin(), days.end(), [](Day* a, Day* b) { return a->date() < b->date(); });
    return days;
}

// Each word is followed by one blank; words may be empty, as the list's empty lines are.
int wordCount(const QString& text)
{
    return text.endsWith(QLatin1Char(' ')) ? int(text.count(QLatin1Char(' '))) : -1;
}

} // namespace

class DiaryDataGeneratorTest : public QObject {
    Q_OBJECT

private:
    DiaryDatabaseController m_controller;
    QList<QString> m_presented;

    void generate()
    {
        DiaryDataGenerator generator(&m_controller);
        generator.setErrorPresenter([this](const foundation::Error& error) { m_presented.append(error.localizedDescription()); });
        generator.generateTestData();
    }

    store::Context& context() { return *m_controller.context(); }

private Q_SLOTS:
    void initTestCase()
    {
        ProgressIndicator::sharedIndicator().setPause([](std::chrono::microseconds) {});
        DiaryDataGenerator::setPhotoImport([](const QImage& image, PhotoElement* element, const QString& name, foundation::Error* error) {
            return PhotoImportHelper::importImage(image, element, foundation::NotFound, name, error) != nullptr;
        });
        // A short list, with the empty pieces that line ends leave.
        foundation::UserDefaults::standard().setValue(DiaryDataGenerator::wordListKey,
            writeWordList("apple\r\nbanana\ncherry\n\ndate\nelder\nfig\ngrape\n"));
        QVERIFY(m_controller.loadDatabase());
    }

    void cleanup()
    {
        QCOMPARE(ProgressIndicator::sharedIndicator().depth(), 0);
    }

    void cleanupTestCase()
    {
        m_controller.unloadDatabase();
    }

    void fillsElevenDaysUpToToday()
    {
        generate();
        QVERIFY2(m_presented.isEmpty(), qPrintable(m_presented.join(QLatin1Char('\n'))));
        const QList<Day*> days = daysByDate(m_controller.diary());
        QCOMPARE(days.size(), DiaryDataGenerator::dayCount);
        const QDateTime today = DateAdditions::currentDiaryDateWithZeroTime();
        for (int index = 0; index < days.size(); ++index) {
            Day* day = days.at(index);
            QCOMPARE(day->date(), DateAdditions::dateByAddingYears(today, 0, 0, index - 10));

            QCOMPARE(wordCount(day->textElement()->text().string()), 100);
            const std::optional<qint64> feeling = day->feelingElement()->value();
            QVERIFY(feeling && FeelingElement::isValidValue(*feeling));

            const QList<MailElementItem*> mails = day->mailElement()->items();
            QCOMPARE(mails.size(), 10);
            for (MailElementItem* mail : mails) {
                QVERIFY(!mail->internalID().isEmpty());
                QVERIFY(mail->date() >= day->date() && mail->date() < day->date().addDays(2));
                QCOMPARE(wordCount(QString::fromUtf8(mail->file()->readData())), 100);
            }

            const QList<PhotoElementItem*> photos = day->photoElement()->items();
            QCOMPARE(photos.size(), 5);
            for (PhotoElementItem* photo : photos) {
                QCOMPARE(photo->name(), QStringLiteral("image"));
                QVERIFY(QFile::exists(photo->file()->fullPath()));
            }

            QList<TopicElementItem*> topics = day->topicElement()->items();
            QVERIFY(topics.size() <= 5);
            std::sort(topics.begin(), topics.end(), [](auto* a, auto* b) { return a->index() < b->index(); });
            for (int position = 0; position < topics.size(); ++position) {
                QCOMPARE(topics.at(position)->index(), std::optional<qint64>(position));
                QVERIFY(topics.at(position)->type() >= 0 && topics.at(position)->type() <= 2);
                QVERIFY(DiaryDataGenerator::topicNames.contains(topics.at(position)->topic()->name()));
            }
        }
        QVERIFY(!context().hasChanges());
    }

    void aSecondRunLeavesOnlyItsDaysAndFindsTheTopicsAgain()
    {
        const QList<Day*> before = m_controller.diary()->days();
        QVERIFY(!before.isEmpty());
        QStringList oldMailFiles;
        for (Day* day : before) {
            for (MailElementItem* mail : day->mailElement()->items())
                oldMailFiles.append(mail->file()->fullPath());
        }
        generate();
        QVERIFY(m_presented.isEmpty());
        QCOMPARE(m_controller.diary()->days().size(), DiaryDataGenerator::dayCount);
        QCOMPARE(ContextAdditions::fetchObjectsOf<Topic>(context(), store::Predicate()).size(), 5);
        QCOMPARE(ContextAdditions::fetchObjectsOf<MailElementItem>(context(), store::Predicate()).size(), 11 * 10);
        for (const QString& path : oldMailFiles)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
    }

    void aMissingWordListIsShownAndLeavesTheDiaryAsItWas()
    {
        const qsizetype days = m_controller.diary()->days().size();
        foundation::UserDefaults::standard().setValue(DiaryDataGenerator::wordListKey, QStringLiteral("/no/such/word/list"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to read the word list /no/such/word/list")));
        generate();
        QCOMPARE(m_presented.size(), 1);
        QVERIFY(m_presented.first().startsWith(QStringLiteral("unable to read the word list /no/such/word/list")));
        QCOMPARE(m_controller.diary()->days().size(), days);
        m_presented.clear();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("holds no word")));
        foundation::UserDefaults::standard().setValue(DiaryDataGenerator::wordListKey, writeWordList("\n\r\n"));
        generate();
        QCOMPARE(m_presented.size(), 1);
        QCOMPARE(m_controller.diary()->days().size(), days);
        m_presented.clear();
    }

    void wordListFallsBackToTheListOfThisSystem()
    {
        foundation::UserDefaults::standard().remove(DiaryDataGenerator::wordListKey);
        const QString expected = QFile::exists(DiaryDataGenerator::systemWordList) ? DiaryDataGenerator::systemWordList : DiaryDataGenerator::fallbackWordList;
        QCOMPARE(DiaryDataGenerator::wordListPath(), expected);
    }
};

LORVENDALE_TEST_MAIN(DiaryDataGeneratorTest)
#include "tst_diarydatagenerator.moc"
