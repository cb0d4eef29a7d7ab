#include "ImageAdditions.h"

#include <QFileInfo>

const QStringList& ImageAdditions::imageFileExtensionList()
{
    // tif and bmp are deliberately not pictures of the diary.
    static const QStringList extensions{QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("gif"),
        QStringLiteral("tiff"), QStringLiteral("icns"), QStringLiteral("tga")};
    return extensions;
}

const QSet<QString>& ImageAdditions::imageFileExtensions()
{
    static const QSet<QString> extensions(imageFileExtensionList().cbegin(), imageFileExtensionList().cend());
    return extensions;
}

bool ImageAdditions::isImageFile(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    return !extension.isEmpty() && imageFileExtensions().contains(extension);
}
