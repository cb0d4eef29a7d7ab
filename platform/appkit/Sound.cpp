#include "Sound.h"

#include "SoundBackends.h"

#include "platform/foundation/ReplaceableInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace appkit {

Sound::Sound(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {}

Sound::~Sound() = default;

SoundBackend::~SoundBackend() = default;

namespace {

foundation::ReplaceableInstance<SoundBackend>& installedBackend()
{
    static foundation::ReplaceableInstance<SoundBackend> backend(makeMachineSoundBackend);
    return backend;
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") && name != QLatin1String("..");
}

// The candidate files of a name in one folder: the name as given, then its base name with each
// playable extension.
QString findIn(const QString& folder, const QString& name, const QStringList& extensions)
{
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile() && extensions.contains(QFileInfo(name).suffix().toLower()))
        return dir.filePath(name);
    const QString base = QFileInfo(name).completeBaseName().isEmpty() ? name : QFileInfo(name).completeBaseName();
    for (const QString& extension : extensions) {
        const QString candidate = dir.filePath(base + QLatin1Char('.') + extension);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

QStringList soundFolders()
{
    QStringList folders{QStringLiteral(":/sounds")};
    for (const QString& dataDir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        folders.append(dataDir + QStringLiteral("/sounds"));
        folders.append(dataDir + QStringLiteral("/sounds/freedesktop/stereo"));
    }
    return folders;
}

} // namespace

QUrl SoundLibrary::locateSoundNamed(const QString& name)
{
    if (!isPlainFileName(name))
        return {};
    const QStringList extensions = backend()->playableExtensions();
    for (const QString& folder : soundFolders()) {
        const QString path = findIn(folder, name, extensions);
        if (path.isEmpty())
            continue;
        return path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path);
    }
    return {};
}

std::unique_ptr<Sound> SoundLibrary::soundNamed(const QString& name)
{
    const QUrl source = locateSoundNamed(name);
    if (source.isEmpty())
        return nullptr;
    return backend()->makeSound(name, source);
}

std::shared_ptr<SoundBackend> SoundLibrary::backend()
{
    return installedBackend().get();
}

void SoundLibrary::setBackend(std::shared_ptr<SoundBackend> backend)
{
    installedBackend().replace(std::move(backend));
}

} // namespace appkit
