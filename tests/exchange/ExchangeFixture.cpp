#include "ExchangeFixture.h"

#include "model/DiaryFixture.h"

#include "MacOS/exchange/ExchangeClasses.h"
#include "MacOS/exchange/export/FileExportStream.h"
#include "MacOS/exchange/import/FileImportStream.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/File.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "platform/files/BackgroundRemoval.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

namespace exchangetest {

namespace {

// Long enough for a loaded machine; the runs end much sooner.
constexpr int runTimeoutMs = 60000;

// Runs the event loop until the run tells its delegate how it ended: at once, without the
// pauses of polling, as a run takes one turn of the loop per step.
bool waitForOutcome(const int& outcomes, std::function<void()>& ended)
{
    if (outcomes > 0)
        return true;
    QEventLoop loop;
    ended = [&loop] { loop.quit(); };
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(runTimeoutMs);
    loop.exec();
    ended = nullptr;
    return outcomes > 0;
}

} // namespace

ExchangeTestFixture::ExchangeTestFixture(int diaryCount)
    : m_folder(std::make_unique<QTemporaryDir>())
{
    for (int index = 0; index < diaryCount; ++index)
        m_diaries.push_back(std::make_unique<diarytest::DiaryFixture>());
}

ExchangeTestFixture::~ExchangeTestFixture()
{
    m_diaries.clear();
    files::BackgroundRemoval::waitForRemovals();
}

QString ExchangeTestFixture::path(const QString& name) const
{
    return name.isEmpty() ? m_folder->path() : m_folder->filePath(name);
}

void registerExchangeClasses()
{
    ::registerExchangeClasses(foundation::ClassRegistry::shared());
}

ElementInfo* kind(const QString& id)
{
    ElementInfo* info = ElementInfo::elementInfoForElementId(id);
    if (!info)
        qFatal("no element kind %s", qPrintable(id));
    return info;
}

QList<ElementInfo*> kinds(const QStringList& ids)
{
    QList<ElementInfo*> infos;
    for (const QString& id : ids)
        infos.append(kind(id));
    return infos;
}

void ExportRecorder::exporterFailed(Exporter&, const foundation::Error& error)
{
    ++outcomes;
    if (ended)
        ended();
    failure = error;
}

void ExportRecorder::exporterProceeded(Exporter&, double fraction, const QDateTime& date)
{
    fractions.append(fraction);
    dates.append(date);
}

void ExportRecorder::exporterSucceeded(Exporter&)
{
    ++outcomes;
    if (ended)
        ended();
    succeeded = true;
}

ExportResult exportDiary(Diary* diary, const QString& path, const QList<ElementInfo*>& kinds, const QDateTime& from, const QDateTime& to)
{
    FileExportStream stream(path);
    ExportRecorder recorder;
    Exporter exporter(diary, &stream, &recorder);
    exporter.setElementInfos(kinds);
    exporter.setFromDate(from);
    exporter.setToDate(to);
    exporter.beginExport();
    if (!waitForOutcome(recorder.outcomes, recorder.ended))
        qWarning("the export did not end");
    // What a failed export leaves goes in the background; the tests look at the folder after.
    files::BackgroundRemoval::waitForRemovals();
    return {recorder.succeeded, recorder.outcomes, recorder.failure, recorder.fractions};
}

void ImportRecorder::importerProceeded(Importer&, double fraction, const QDateTime&)
{
    fractions.append(fraction);
}

void ImportRecorder::importerEncounteredErrorForDay(Importer&, const ImportedDayPointer& day)
{
    failedDays.append(day);
}

void ImportRecorder::importerFailed(Importer&, const foundation::Error& error)
{
    ++outcomes;
    if (ended)
        ended();
    failure = error;
}

void ImportRecorder::importerCompleted(Importer&)
{
    ++outcomes;
    if (ended)
        ended();
    completed = true;
}

void importStream(Diary* diary, ImportStream& stream, ImportRecorder& recorder)
{
    Importer importer(diary, &stream, &recorder);
    importer.setPauseBetweenDays(std::chrono::milliseconds(0));
    importer.beginImport();
    if (!waitForOutcome(recorder.outcomes, recorder.ended))
        qWarning("the import did not end");
}

void importArchive(Diary* diary, const QString& path, ImportRecorder& recorder)
{
    FileImportStream stream(path);
    importStream(diary, stream, recorder);
}

Day* dayOf(Diary* diary, int year, int month, int day)
{
    return diary->dayWithDate(QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC));
}

void setText(Day* day, const QString& text)
{
    day->textElement()->setText(appkit::AttributedText(text));
}

QString textOf(Day* day)
{
    TextElement* element = day->textElementOnlyIfExists(true);
    return element ? element->text().string() : QString();
}

void setFeeling(Day* day, qint64 value)
{
    day->feelingElement()->setValue(value);
}

store::ManagedObject* addPicture(Day* day, const PictureKind& kind, const QDateTime& time, const QByteArray& picture, const QByteArray& thumbnail,
                                 qint64 index, const QString& name)
{
    Element* element = day->elementOfClass(*kind.elementClass);
    store::Context* context = element->managedObjectContext();
    store::ManagedObject* item = context->insertNewObject(kind.itemClass->name());
    item->setValue(kind.timeKey, time);
    item->setValue(QStringLiteral("index"), index);
    if (kind.hasName)
        item->setValue(QStringLiteral("name"), name);
    const auto addFile = [&](const store::EntityClass& fileClass, const QByteArray& bytes, const QString& key) {
        auto* file = dynamic_cast<File*>(context->insertNewObject(fileClass.name()));
        file->setDiary(day->diary());
        file->setToOne(QStringLiteral("item"), item);
        if (!file->copyData(bytes))
            qFatal("cannot write a picture file");
        item->setToOne(key, file);
    };
    addFile(*kind.pictureFileClass, picture, QStringLiteral("file"));
    addFile(*kind.thumbnailFileClass, thumbnail, QStringLiteral("thumbnailFile"));
    item->setToOne(QStringLiteral("element"), element);
    return item;
}

QList<store::ManagedObject*> picturesOf(Day* day, const PictureKind& kind)
{
    Element* element = day->elementOfClass(*kind.elementClass, Day::Creation::OnlyIfExists);
    return element ? element->toMany(QStringLiteral("items")) : QList<store::ManagedObject*>();
}

QByteArray fileBytes(store::ManagedObject* item, const QString& key)
{
    auto* file = dynamic_cast<File*>(item->toOne(key));
    return file ? file->readData() : QByteArray();
}

QString makeArchive(const QString& parent, const QString& name)
{
    const QString path = QDir(parent).filePath(name);
    if (!QDir().mkpath(path))
        qFatal("cannot make an archive folder");
    return path;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void writeDay(const QString& archive, const QString& folderName, const QByteArray& infoXml, const QMap<QString, QByteArray>& files)
{
    const QString folder = QDir(archive).filePath(folderName);
    if (!QDir().mkpath(folder))
        qFatal("cannot make a day folder");
    if (!infoXml.isNull())
        writeFile(QDir(folder).filePath(QStringLiteral("info.xml")), infoXml);
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        writeFile(QDir(folder).filePath(file.key()), file.value());
}

QStringList treeOf(const QString& folder)
{
    QStringList names;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        names.append(entries.fileInfo().isDir() ? relative + QLatin1Char('/') : relative);
    }
    names.sort();
    return names;
}

QStringList hiddenEntriesBeside(const QString& path)
{
    return QDir(QFileInfo(path).absolutePath()).entryList(QStringList{QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace exchangetest
