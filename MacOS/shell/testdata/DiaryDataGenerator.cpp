#include "DiaryDataGenerator.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/ElementFileRemoval.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/PhotoElement.h"
#include "Core/model/TextElement.h"
#include "Core/model/Topic.h"
#include "Core/model/TopicElement.h"
#include "Core/model/TopicElementItem.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/entry/DiaryApplication.h"
#include "MacOS/shell/errors/Error.h"
#include "MacOS/shell/progress/ProgressIndicator.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/Context.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <random>

namespace {

// The one sequence of the process, never seeded.
std::mt19937& randomSequence()
{
    static std::mt19937 sequence;
    return sequence;
}

// A whole number from the lowest to the highest, both included.
int randomBetween(int lowest, int highest)
{
    return std::uniform_int_distribution<int>(lowest, highest)(randomSequence());
}

// The colour lists lines are drawn from.
const QList<QList<QColor>>& colorLists()
{
    static const QList<QList<QColor>> lists {
        {Qt::black, Qt::darkGray, Qt::gray, Qt::lightGray},
        {QColor(0xFF, 0x80, 0x00), QColor(0x80, 0x40, 0x00), QColor(0xFF, 0xFF, 0x66), QColor(0x66, 0xCC, 0xFF), QColor(0x00, 0x80, 0x40)},
        {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow},
    };
    return lists;
}

QString randomWords(const QStringList& words, int count)
{
    QString text;
    for (int word = 0; word < count; ++word)
        text += words.at(randomBetween(0, int(words.size()) - 1)) + QLatin1Char(' ');
    return text;
}

const QString& randomWord(const QStringList& words)
{
    return words.at(randomBetween(0, int(words.size()) - 1));
}

DiaryDataGenerator::PhotoImport& photoImport()
{
    static DiaryDataGenerator::PhotoImport import;
    return import;
}

} // namespace

DiaryDataGenerator::DiaryDataGenerator(DiaryDatabaseController* databaseController, QObject* parent)
    : QObject(parent)
    , m_databaseContoller(databaseController)
{
}

DiaryDataGenerator::~DiaryDataGenerator() = default;

void DiaryDataGenerator::setPhotoImport(PhotoImport import)
{
    photoImport() = std::move(import);
}

QString DiaryDataGenerator::wordListPath()
{
    const QString configured = foundation::UserDefaults::standard().string(wordListKey);
    if (!configured.isEmpty())
        return configured;
    return QFileInfo::exists(systemWordList) ? systemWordList : fallbackWordList;
}

void DiaryDataGenerator::generateTestData()
{
    ProgressIndicator& progress = ProgressIndicator::sharedIndicator();
    progress.push(dayCount + 2, QStringLiteral("generating data ..."));
    try {
        generate();
    } catch (const foundation::Exception& exception) {
        // The day begun is dropped, with the files it wrote; the days saved stay.
        if (m_databaseContoller && m_databaseContoller->context())
            ElementFileRemoval::rollBack(*m_databaseContoller->context());
        progress.popTitle();
        const ::Error error(exception.description());
        if (m_errorPresenter)
            m_errorPresenter(error);
        else
            DiaryApplication::presentErrorOfView(error);
        return;
    }
    progress.popTitle();
}

void DiaryDataGenerator::generate()
{
    if (!m_databaseContoller || !m_databaseContoller->diary() || !m_databaseContoller->context())
        throwError(QStringLiteral("no diary is loaded"));
    Diary* diary = m_databaseContoller->diary();
    store::Context& context = *m_databaseContoller->context();
    ProgressIndicator& progress = ProgressIndicator::sharedIndicator();

    // Read first: a missing word list leaves the diary as it is.
    const QStringList words = readWords();
    if (!photoImport())
        throwError(QStringLiteral("this program cannot import photos"));

    for (Day* day : diary->days())
        context.deleteObject(day);
    if (!context.save())
        throwError(QStringLiteral("save error"));
    progress.step();

    const QDateTime start = DateAdditions::currentDiaryDate();
    for (const QString& name : topicNames)
        NamedRecord::recordNamedMakingIt(Topic::staticEntityClass(), diary, name);
    const QList<QImage> images = drawImages();
    progress.step();

    for (int offset = dayCount - 1; offset >= 0; --offset) {
        const QDateTime date = DateAdditions::dateByAddingYears(start, 0, 0, -offset);
        Day* day = diary->dayWithDate(date);
        if (!day)
            throwError(QStringLiteral("unable to make the day of %@"), date);

        day->textElement()->setText(appkit::AttributedText(randomWords(words, wordsPerText)));
        day->feelingElement()->setValue(randomBetween(int(FeelingElement::minimumValue), int(FeelingElement::maximumValue)));

        QStringList topics = topicNames;
        std::shuffle(topics.begin(), topics.end(), randomSequence());
        qint64 topicIndex = 0;
        for (const QString& name : topics) {
            if (randomBetween(0, 2) != 0)
                continue;
            auto* item = static_cast<TopicElementItem*>(day->topicElement()->addRecordNamed(name, topicIndex++));
            item->setType(randomBetween(0, 2));
        }

        for (int mail = 0; mail < mailsPerDay; ++mail) {
            MailElementItem* item = MailElementItem::insertWithInternalID(&context, QString::number(randomBetween(0, std::numeric_limits<int>::max())));
            item->setDate(DateAdditions::dateByAddingHours(date, randomBetween(0, 19)));
            item->setFrom(randomWord(words));
            item->setTo(randomWord(words));
            item->setSubject(randomWord(words));
            item->setElement(day->mailElement());
            MailFile* file = MailFile::insert(&context);
            file->setDiary(diary);
            file->setItem(item);
            if (!file->copyData(randomWords(words, wordsPerText).toUtf8()))
                throwError(QStringLiteral("unable to write the message of a mail"));
        }

        for (int photo = 0; photo < photosPerDay; ++photo) {
            foundation::Error error;
            if (!photoImport()(images.at(randomBetween(0, imageCount - 1)), day->photoElement(), QStringLiteral("image"), &error))
                throwError(QStringLiteral("%@"), error.localizedDescription());
        }

        if (!context.save())
            throwError(QStringLiteral("save error"));
        progress.step();
    }
}

QList<QImage> DiaryDataGenerator::drawImages()
{
    QList<QImage> images;
    for (int index = 0; index < imageCount; ++index) {
        QImage image(imageSide, imageSide, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const QList<QColor>& colors = colorLists().at(randomBetween(0, int(colorLists().size()) - 1));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int line = 0; line < 10; ++line) {
            painter.setPen(QPen(colors.at(randomBetween(0, int(colors.size()) - 1)), 3));
            painter.drawLine(QPoint(randomBetween(0, imageSide - 1), randomBetween(0, imageSide - 1)),
                QPoint(randomBetween(0, imageSide - 1), randomBetween(0, imageSide - 1)));
        }
        images.append(image);
    }
    return images;
}

QStringList DiaryDataGenerator::readWords() const
{
    const QString path = wordListPath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throwError(QStringLiteral("unable to read the word list %@: %@"), path, file.errorString());
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    const QStringList words = QString::fromUtf8(file.readAll()).split(lineBreak);
    if (std::none_of(words.begin(), words.end(), [](const QString& word) { return !word.isEmpty(); }))
        throwError(QStringLiteral("the word list %@ holds no word"), path);
    return words;
}
