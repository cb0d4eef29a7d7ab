#include "BackgroundTextureRegistry.h"

#include "Core/images/ImageAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/store/ApplicationSupportDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

BackgroundTextureRegistry& BackgroundTextureRegistry::registry()
{
    static BackgroundTextureRegistry shared;
    return shared;
}

QStringList BackgroundTextureRegistry::staticTextureIDs()
{
    return {QStringLiteral("Wood_1"), QStringLiteral("Wood_2"), QStringLiteral("Wood_3"), QStringLiteral("Wood_4"),
        QStringLiteral("Wood_5"), QStringLiteral("Wood_6"), QStringLiteral("Stars_1")};
}

BackgroundTextureRegistry::BackgroundTextureRegistry()
    : m_defaultTextureID(QStringLiteral("Wood_1"))
{
    const QStringList builtIn = staticTextureIDs();
    m_staticIDs = QSet<QString>(builtIn.begin(), builtIn.end());
    const QString wood = LocalizationAdditions::localizedStringForKey(this, QStringLiteral("wood"));
    for (int number = 1; number <= 6; ++number)
        m_staticTitles.insert(QStringLiteral("Wood_%1").arg(number), foundation::format(wood, number));
    m_staticTitles.insert(QStringLiteral("Stars_1"), foundation::format(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("stars")), 1));

    m_customTexturesPath = ApplicationSupportDirectory::pathForFolderNamed(QStringLiteral("BackgroundTextures"));
    reloadCustomTextures();
    m_watch = std::make_unique<sys::DirectoryWatch>(m_customTexturesPath, this);
    m_watch->start();
}

BackgroundTextureRegistry::~BackgroundTextureRegistry() = default;

bool BackgroundTextureRegistry::containsTextureWithID(const QString& textureID) const
{
    return m_textureIDs.contains(textureID);
}

bool BackgroundTextureRegistry::isStaticTexture(const QString& textureID) const
{
    return m_staticIDs.contains(textureID);
}

bool BackgroundTextureRegistry::isListedCustomTexture(const QString& textureID) const
{
    const bool plainName = !textureID.isEmpty() && !textureID.contains(QLatin1Char('/')) && textureID != QLatin1String(".")
        && textureID != QLatin1String("..");
    return plainName && !isStaticTexture(textureID) && containsTextureWithID(textureID);
}

QImage BackgroundTextureRegistry::imageWithTextureID(const QString& textureID) const
{
    if (isStaticTexture(textureID)) {
        // Every page's background asks; a built-in picture never changes, so it is read once.
        auto cached = m_staticImages.constFind(textureID);
        if (cached == m_staticImages.cend())
            cached = m_staticImages.insert(textureID, QImage(QStringLiteral(":/textures/") + textureID + QStringLiteral(".png")));
        return *cached;
    }
    if (!isListedCustomTexture(textureID))
        return {};
    QImageReader reader(m_customTexturesPath + QLatin1Char('/') + textureID);
    reader.setAutoTransform(true);
    return reader.read();
}

QString BackgroundTextureRegistry::titleWithTextureID(const QString& textureID) const
{
    if (isStaticTexture(textureID))
        return m_staticTitles.value(textureID);
    return QFileInfo(textureID).completeBaseName();
}

QImage BackgroundTextureRegistry::imageAtIndex(int index) const
{
    return index >= 0 && index < m_textureIDs.size() ? imageWithTextureID(m_textureIDs.at(index)) : QImage();
}

QString BackgroundTextureRegistry::titleAtIndex(int index) const
{
    return index >= 0 && index < m_textureIDs.size() ? titleWithTextureID(m_textureIDs.at(index)) : QString();
}

QStringList BackgroundTextureRegistry::allowedImageTypes()
{
    return ImageAdditions::imageFileExtensionList();
}

bool BackgroundTextureRegistry::isSupportedImage(const QString& path)
{
    return ImageAdditions::isImageFile(path);
}

QString BackgroundTextureRegistry::freeNameFor(const QString& fileName) const
{
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    const QString extension = info.suffix();
    const auto taken = [this](const QString& name) { return containsTextureWithID(name) || QFileInfo::exists(m_customTexturesPath + QLatin1Char('/') + name); };
    QString name = fileName;
    for (int counter = 1; taken(name); ++counter)
        name = QStringLiteral("%1 %2.%3").arg(base).arg(counter).arg(extension);
    return name;
}

QString BackgroundTextureRegistry::importTextureFromPath(const QString& path)
{
    if (!isSupportedImage(path))
        return {};
    // A pipe, a device or a folder of a picture's name would never end its copy, nor would a
    // huge file end it soon.
    const QFileInfo source(path);
    if (source.exists() && (!source.isFile() || source.size() > maximumTextureBytes)) {
        error(QStringLiteral("refused to import the texture '%@': it is no picture file of at most %lld bytes"), path, maximumTextureBytes);
        return {};
    }
    const QString name = freeNameFor(QFileInfo(path).fileName());
    if (!QFile::copy(path, m_customTexturesPath + QLatin1Char('/') + name)) {
        error(QStringLiteral("unable to copy the texture '%@' into '%@'"), path, m_customTexturesPath);
        return {};
    }
    reloadCustomTextures();
    return name;
}

bool BackgroundTextureRegistry::deleteTextureWithID(const QString& textureID)
{
    if (!isListedCustomTexture(textureID))
        return false;
    if (!QFile::remove(m_customTexturesPath + QLatin1Char('/') + textureID))
        return false;
    reloadCustomTextures();
    return true;
}

void BackgroundTextureRegistry::reloadCustomTextures()
{
    QStringList textureIDs = staticTextureIDs();
    const QStringList listed = QDir(m_customTexturesPath).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : listed) {
        if (isSupportedImage(name))
            textureIDs.append(name);
    }
    if (textureIDs == m_textureIDs)
        return;
    m_textureIDs = textureIDs;
    Q_EMIT textureIDsChanged();
}

void BackgroundTextureRegistry::directoryWatch(sys::DirectoryWatch&, const QString&)
{
    reloadCustomTextures();
}
