#pragma once

#include "MacOS/exchange/export/Exporter.h"
#include "MacOS/exchange/import/Importer.h"
#include "MacOS/exchange/kinds/PictureExchange.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class Day;
class Diary;
class ElementInfo;

namespace store {
class ManagedObject;
}

namespace diarytest {
class DiaryFixture;
}

namespace exchangetest {

// Diaries in stores of their own and a folder for archives, for one test. When it goes, the
// diaries close and what the exchange removes in the background is gone before the folder.
class ExchangeTestFixture {
public:
    explicit ExchangeTestFixture(int diaryCount = 1);
    ~ExchangeTestFixture();

    diarytest::DiaryFixture& diary(int index = 0) const { return *m_diaries.at(size_t(index)); }
    // A path in the folder; the folder itself without a name.
    QString path(const QString& name = {}) const;

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::vector<std::unique_ptr<diarytest::DiaryFixture>> m_diaries;
};

// Registers the archive classes; call before anything reads the element-kind registry.
void registerExchangeClasses();
ElementInfo* kind(const QString& id);
QList<ElementInfo*> kinds(const QStringList& ids);

// What an export told its delegate.
class ExportRecorder : public ExporterDelegate {
public:
    void exporterFailed(Exporter& exporter, const foundation::Error& error) override;
    void exporterProceeded(Exporter& exporter, double fraction, const QDateTime& date) override;
    void exporterSucceeded(Exporter& exporter) override;

    int outcomes = 0;
    // Called with each outcome, while the run is waited for.
    std::function<void()> ended;
    bool succeeded = false;
    foundation::Error failure;
    QList<double> fractions;
    QList<QDateTime> dates;
};

// Exports the diary's days of the kinds into a new archive at the path and waits for the end.
struct ExportResult {
    bool succeeded = false;
    int outcomes = 0;
    foundation::Error failure;
    QList<double> fractions;
};
ExportResult exportDiary(Diary* diary, const QString& path, const QList<ElementInfo*>& kinds, const QDateTime& from = {}, const QDateTime& to = {});

// What an import told its delegate.
class ImportRecorder : public ImporterDelegate {
public:
    void importerProceeded(Importer& importer, double fraction, const QDateTime& date) override;
    void importerEncounteredErrorForDay(Importer& importer, const ImportedDayPointer& day) override;
    void importerFailed(Importer& importer, const foundation::Error& error) override;
    void importerCompleted(Importer& importer) override;

    int outcomes = 0;
    std::function<void()> ended;
    bool completed = false;
    foundation::Error failure;
    QList<ImportedDayPointer> failedDays;
    QList<double> fractions;
};

// Imports the archive into the diary, without pauses between days, and waits for the end.
void importArchive(Diary* diary, const QString& path, ImportRecorder& recorder);
// The same for any stream.
void importStream(Diary* diary, ImportStream& stream, ImportRecorder& recorder);

// Content for a diary.
Day* dayOf(Diary* diary, int year, int month, int day);
void setText(Day* day, const QString& text);
QString textOf(Day* day);
void setFeeling(Day* day, qint64 value);
// A picture with its preview, of the kind, at the time.
store::ManagedObject* addPicture(Day* day, const PictureKind& kind, const QDateTime& time, const QByteArray& picture, const QByteArray& thumbnail,
                                 qint64 index = 0, const QString& name = QStringLiteral("Picture"));
QList<store::ManagedObject*> picturesOf(Day* day, const PictureKind& kind);
QByteArray fileBytes(store::ManagedObject* item, const QString& key);

// Hand-made archives: a day folder with its info.xml (none for a null text) and files.
QString makeArchive(const QString& parent, const QString& name = QStringLiteral("Test.lorvendale-archive"));
void writeDay(const QString& archive, const QString& folderName, const QByteArray& infoXml, const QMap<QString, QByteArray>& files = {});
void writeFile(const QString& path, const QByteArray& bytes);
// The names below a folder, relative, sorted; folders end with "/".
QStringList treeOf(const QString& folder);
// The hidden entries beside a path (what an export leaves behind when it does not clean up).
QStringList hiddenEntriesBeside(const QString& path);

} // namespace exchangetest
