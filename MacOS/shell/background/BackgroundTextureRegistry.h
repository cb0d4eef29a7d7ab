#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/system/DirectoryWatch.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>

// The background textures: the seven built in, then the image files of the custom textures
// folder "BackgroundTextures" in the support folder, which is watched for files coming and
// going. A custom texture's identifier is its file name. One registry per process, main thread.
class BackgroundTextureRegistry : public QObject, public LoggingAdditions, public sys::DirectoryWatchDelegate {
    Q_OBJECT
    Q_PROPERTY(QStringList textureIDs READ textureIDs NOTIFY textureIDsChanged)
public:
    // Larger files are not taken as textures.
    static constexpr qint64 maximumTextureBytes = 64 * 1024 * 1024;

    static BackgroundTextureRegistry& registry();
    ~BackgroundTextureRegistry() override;

    static QStringList staticTextureIDs();

    const QStringList& textureIDs() const { return m_textureIDs; }
    const QString& defaultTextureID() const { return m_defaultTextureID; }
    bool containsTextureWithID(const QString& textureID) const;
    bool isStaticTexture(const QString& textureID) const;

    // A built-in texture's resource image, or the custom file's image; none when it cannot be
    // read or the registry holds no such texture.
    QImage imageWithTextureID(const QString& textureID) const;
    QString titleWithTextureID(const QString& textureID) const;
    QImage imageAtIndex(int index) const;
    QString titleAtIndex(int index) const;

    static bool isSupportedImage(const QString& path);
    static QStringList allowedImageTypes();

    // Copies the image file into the custom folder under a free name and answers that name,
    // the new texture's identifier; nothing for a file that is no supported image, no regular
    // file, larger than the cap, or that cannot be copied.
    QString importTextureFromPath(const QString& path);
    // Removes a custom texture's file; false for a built-in texture or a failed removal.
    bool deleteTextureWithID(const QString& textureID);
    void reloadCustomTextures();

    const QString& customTexturesPath() const { return m_customTexturesPath; }
    sys::DirectoryWatch* watch() const { return m_watch.get(); }

    void directoryWatch(sys::DirectoryWatch& watch, const QString& path) override;

Q_SIGNALS:
    void textureIDsChanged();

private:
    BackgroundTextureRegistry();

    // A custom identifier stands for a file of the custom folder only when it is one plain
    // file name that the registry lists.
    bool isListedCustomTexture(const QString& textureID) const;
    QString freeNameFor(const QString& fileName) const;

    QSet<QString> m_staticIDs;
    QStringList m_textureIDs;
    QHash<QString, QString> m_staticTitles;
    mutable QHash<QString, QImage> m_staticImages;
    QString m_defaultTextureID;
    QString m_customTexturesPath;
    std::unique_ptr<sys::DirectoryWatch> m_watch;
};
