#include "CoreDatabase.h"

#include "DatabaseStoreMigration.h"

#include "Core/logging/LocalizationAdditions.h"
#include "platform/objectstore/SqliteStore.h"
#include "platform/system/StandardLocations.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct ConversionStep {
    const char* from;
    const char* to;
};

// Walked once, in this order. A store of version 21 goes straight to 23; no walk takes 21 to 22.
constexpr ConversionStep conversionSteps[] = {{"18", "19"}, {"19", "20"}, {"20", "21"}, {"21", "23"}, {"21", "22"}, {"22", "23"}};

// The intermediate copies of a conversion, deleted however the conversion ends.
class TemporaryCopies {
public:
    explicit TemporaryCopies(const LoggingAdditions& logger) : m_logger(logger) {}
    TemporaryCopies(const TemporaryCopies&) = delete;
    TemporaryCopies& operator=(const TemporaryCopies&) = delete;
    ~TemporaryCopies()
    {
        for (const QString& path : std::as_const(m_paths)) {
            if (QFile::exists(path) && !QFile::remove(path))
                m_logger.error(QStringLiteral("unable to delete temp path"));
        }
    }
    void add(const QString& path) { m_paths.insert(path); }
    // The copy stays where it is.
    void keep(const QString& path) { m_paths.remove(path); }

private:
    const LoggingAdditions& m_logger;
    QSet<QString> m_paths;
};

bool syncToDisk(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

} // namespace

bool CoreDatabase::convert(const QString& storedVersion, foundation::Error* error)
{
    const QString temporaryFolder = sys::StandardLocations::temporaryDirectory();
    if (!QDir().mkpath(temporaryFolder))
        return fail(QStringLiteral("Unable to create temporary directory"), posixError(errno, temporaryFolder), error);

    DatabaseStoreMigration migration(m_databaseModelInfo);
    TemporaryCopies copies(*this);
    const QString storeFile = storeURLForDirectoryPath(m_path);
    QString version = storedVersion;
    QString file = storeFile;
    int counter = 0;
    for (const ConversionStep& step : conversionSteps) {
        const QString from = QString::fromLatin1(step.from);
        const QString to = QString::fromLatin1(step.to);
        if (from != version)
            continue;
        ++counter;
        informDelegateAboutOpeningOperation(foundation::format(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Converting")), counter),
                                            std::nullopt);
        const QString destination = QDir(temporaryFolder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (!migration.convertFromVersion(from, file, to, destination))
            return fail(foundation::format(QStringLiteral("Migration error. Unable to convert from database version %@ to version %@"), from, to), {},
                        error);
        copies.add(destination);
        file = destination;
        version = to;
    }
    if (counter == 0)
        throwError(QStringLiteral("no temp path"));
    log(QStringLiteral("conversion finished"));

    foundation::Error metadataError;
    const std::optional<QVariantMap> metadata = store::SqliteStore::readMetadata(file, &metadataError);
    if (!metadata)
        throwError(QStringLiteral("store cannot be opened or if there is a problem accessing its contents: %@"), metadataError);
    if (!metadata->contains(store::MetadataKey::ModelVersionName))
        throwError(QStringLiteral("missing metadata key 'ModelVersionName'"));
    const QString converted = metadata->value(store::MetadataKey::ModelVersionName).toString();
    if (converted != m_databaseModelInfo->currentVersionName())
        throwError(QStringLiteral("stored model version %@ is not the latest version %@"), converted, m_databaseModelInfo->currentVersionName());

    // The converted copy first moves beside the store file and reaches the disk; only then
    // does it replace the store file, in one step, so that no moment leaves the diary only in
    // the temporary folder.
    const QString staged = storeFile + QStringLiteral(".converted");
    QFile::remove(staged);
    if (!QFile::rename(file, staged)) {
        copies.keep(file);
        throwError(QStringLiteral("unable to move converted store to original URL: %@"), staged);
    }
    copies.keep(file);
    if (!syncToDisk(staged) || std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(storeFile).constData()) != 0) {
        const int code = errno;
        QFile::remove(staged);
        throwError(QStringLiteral("unable to delete original store: %@"), posixError(code, storeFile));
    }
    syncToDisk(m_path);
    m_migrated = true;
    return true;
}
