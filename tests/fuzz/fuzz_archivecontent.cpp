// Feeds arbitrary bytes as an archive day's "info.xml" to the importers of every element kind,
// each merging its nodes into one day of a diary as an import does, with two files of the day
// ("A" and "B") to take. Besides crashes and sanitizer findings it checks what the importers
// promise: an importer that refuses a node says why, and rolling the day back leaves the diary
// as it was.

#include "FuzzPromise.h"

#include "MacOS/exchange/ExchangeClasses.h"
#include "MacOS/exchange/archive/ArchiveDayDocument.h"
#include "MacOS/exchange/import/ElementImporter.h"
#include "MacOS/exchange/import/ImporterFile.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/DiarySelector.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/CoreDatabase.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Exception.h"
#include "platform/objectstore/Context.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <memory>

namespace {

struct Diaries {
    QTemporaryDir folder;
    std::unique_ptr<CoreDatabase> database;
    Diary* diary = nullptr;
    std::map<QString, std::unique_ptr<ElementImporter>> importers;
};

Diaries& diaries()
{
    static Diaries instance;
    return instance;
}

ElementImporter* importerFor(const QString& id)
{
    Diaries& state = diaries();
    auto known = state.importers.find(id);
    if (known != state.importers.end())
        return known->second.get();
    ElementInfo* info = ElementInfo::elementInfoForElementId(id);
    std::unique_ptr<ElementImporter> importer = info ? ElementImporter::make(info->importerClass(), info, state.diary) : nullptr;
    if (importer)
        importer->beginImport();
    return state.importers.emplace(id, std::move(importer)).first->second.get();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_archivecontent";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    registerExchangeClasses(foundation::ClassRegistry::shared());
    Diaries& state = diaries();
    qputenv("HOME", state.folder.path().toUtf8());
    state.database = std::make_unique<CoreDatabase>(DatabaseModelInfo::diary(), state.folder.filePath(QStringLiteral("Store")));
    if (!state.database->open())
        std::abort();
    state.diary = DiarySelector::selectDiaryInContext(state.database->context());
    state.diary->setDataPath(state.database->dataPathForObject(state.diary));
    state.diary->dayWithDate(QDateTime(QDate(2011, 4, 5), QTime(0, 0), Qt::UTC));
    if (!state.database->context()->save())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<xml::Document> document = ArchiveDayDocument::read(input);
    if (!document)
        return 0;
    Diaries& state = diaries();
    store::Context* context = state.database->context();
    const QString first = state.folder.filePath(QStringLiteral("A.tmp"));
    const QString second = state.folder.filePath(QStringLiteral("B.tmp"));
    writeFile(first, QByteArrayLiteral("{\\rtf1\\ansi Imported}"));
    writeFile(second, QByteArrayLiteral("thumbnail"));
    ImporterFile fileA(first, QStringLiteral("A"));
    ImporterFile fileB(second, QStringLiteral("B"));
    const ImporterFiles files{{QStringLiteral("A"), &fileA}, {QStringLiteral("B"), &fileB}};
    Day* day = state.diary->dayWithDate(QDateTime(QDate(2011, 4, 5), QTime(0, 0), Qt::UTC));
    for (const xml::Element& element : ArchiveDayDocument::elementNodes(*document)) {
        ElementImporter* importer = importerFor(element.attribute(QStringLiteral("id")).value_or(QString()));
        if (!importer)
            continue;
        foundation::Error error;
        try {
            if (!importer->importElement(element, day, files, &error))
                fuzz::require(!error.description().isEmpty(), "a refused element says why");
        } catch (const foundation::Exception&) {
            // The import catches what a kind raises and fails the day with it.
        }
    }
    context->rollback();
    fileA.moveBackToTempPath();
    fileB.moveBackToTempPath();
    fuzz::require(!context->hasChanges(), "a day rolled back leaves the diary as it was");
    return 0;
}
