#include "TextureBrowserCompanions.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/images/ImageAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/background/BackgroundDrawing.h"
#include "MacOS/shell/background/BackgroundTextureRegistry.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/DraggedContents.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>

AppearancePreferenceBackgroundTextureImageBrowserDataSource::AppearancePreferenceBackgroundTextureImageBrowserDataSource(
    const BackgroundTextureRegistry& registry, ArrangedTextureIDs arrangedIDs)
    : m_registry(registry)
    , m_arrangedIDs(std::move(arrangedIDs))
{
}

QString AppearancePreferenceBackgroundTextureImageBrowserDataSource::textureIDAtIndex(quint32 index) const
{
    const QStringList shown = m_arrangedIDs();
    return index < quint32(shown.size()) ? shown.at(qsizetype(index)) : QString();
}

quint32 AppearancePreferenceBackgroundTextureImageBrowserDataSource::numberOfItemsInImageBrowser(KSImageBrowser&)
{
    return quint32(m_arrangedIDs().size());
}

QString AppearancePreferenceBackgroundTextureImageBrowserDataSource::imageBrowserItemIDAtIndex(KSImageBrowser&, quint32 index)
{
    return textureIDAtIndex(index);
}

void AppearancePreferenceBackgroundTextureImageBrowserDataSource::imageBrowserImageOrPathOfItemAtIndex(KSImageBrowser&, QImage* image, QString*, quint32 index)
{
    if (image)
        *image = m_registry.imageWithTextureID(textureIDAtIndex(index));
}

QString AppearancePreferenceBackgroundTextureImageBrowserDataSource::imageBrowserTitleOfItemAtIndex(KSImageBrowser&, quint32 index)
{
    return m_registry.titleWithTextureID(textureIDAtIndex(index));
}

AppearancePreferenceBackgroundTextureImageBrowserDelegate::AppearancePreferenceBackgroundTextureImageBrowserDelegate(
    KSImageBrowser* browser, AppearancePreferenceBackgroundTextureImageBrowserDataSource* dataSource, BackgroundTextureRegistry& registry, QObject* parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
    , m_imageBrowser(browser)
    , m_dataSource(dataSource)
    , m_registry(registry)
{
    m_deleteItem = m_menu->addAction(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("DeleteTexture")));
    connect(m_deleteItem, &QAction::triggered, this, &AppearancePreferenceBackgroundTextureImageBrowserDelegate::deleteItemUnderMouse);
}

AppearancePreferenceBackgroundTextureImageBrowserDelegate::~AppearancePreferenceBackgroundTextureImageBrowserDelegate() = default;

QMenu* AppearancePreferenceBackgroundTextureImageBrowserDelegate::imageBrowserMenuForEvent(KSImageBrowser&)
{
    m_deleteItem->setEnabled(validateDeleteItemUnderMouse());
    return m_menu.get();
}

bool AppearancePreferenceBackgroundTextureImageBrowserDelegate::validateDeleteItemUnderMouse() const
{
    if (!m_imageBrowser || m_imageBrowser->indexOfItemForMenu() == KSImageBrowser::notFound)
        return false;
    const QString textureID = m_dataSource->textureIDAtIndex(m_imageBrowser->indexOfItemForMenu());
    return !textureID.isEmpty() && !m_registry.isStaticTexture(textureID);
}

void AppearancePreferenceBackgroundTextureImageBrowserDelegate::deleteItemUnderMouse()
{
    const QString textureID = m_imageBrowser ? m_dataSource->textureIDAtIndex(m_imageBrowser->indexOfItemForMenu()) : QString();
    // The registry lists the textures again; the browser follows.
    if (textureID.isEmpty() || !m_registry.deleteTextureWithID(textureID))
        appkit::beep();
}

AppearancePreferenceBackgroundTextureImageBrowserDraggingDelegate::AppearancePreferenceBackgroundTextureImageBrowserDraggingDelegate(BackgroundTextureRegistry& registry)
    : m_registry(registry)
{
}

bool AppearancePreferenceBackgroundTextureImageBrowserDraggingDelegate::isImageFile(const QString& path)
{
    return ImageAdditions::isImageFile(path) && QFileInfo(path).isFile();
}

Qt::DropAction AppearancePreferenceBackgroundTextureImageBrowserDraggingDelegate::draggingEntered(const QMimeData& contents)
{
    const QStringList paths = appkit::DraggedContents::localFilePaths(contents);
    if (std::any_of(paths.cbegin(), paths.cend(), isImageFile))
        return Qt::CopyAction;
    if (!paths.isEmpty())
        return Qt::IgnoreAction;
    return appkit::DraggedContents::image(contents, maximumImageDataBytes) ? Qt::CopyAction : Qt::IgnoreAction;
}

bool AppearancePreferenceBackgroundTextureImageBrowserDraggingDelegate::performDragOperation(const QMimeData& contents)
{
    QString imported;
    QStringList paths = appkit::DraggedContents::localFilePaths(contents);
    if (!paths.isEmpty()) {
        std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) { return QFileInfo(a).fileName() < QFileInfo(b).fileName(); });
        for (const QString& path : std::as_const(paths)) {
            if (!isImageFile(path))
                continue;
            const QString textureID = m_registry.importTextureFromPath(path);
            if (!textureID.isEmpty())
                imported = textureID;
        }
    } else if (const std::optional<QImage> image = appkit::DraggedContents::image(contents, maximumImageDataBytes)) {
        bool failed = false;
        imported = importImage(*image, &failed);
        if (failed)
            return false;
    }
    if (!imported.isEmpty())
        chooseBackgroundTexture(imported);
    return true;
}

QString AppearancePreferenceBackgroundTextureImageBrowserDraggingDelegate::importImage(const QImage& image, bool* failed)
{
    // A private folder of its own, gone once the registry took its copy.
    QDir().mkpath(QDir::tempPath());
    const QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("lorvendale-texture-XXXXXX")));
    if (!folder.isValid()) {
        error(QStringLiteral("unable to create temporary directory: %@"), folder.errorString());
        *failed = true;
        return {};
    }
    const QString path = folder.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png"));
    if (!image.save(path, "PNG")) {
        error(QStringLiteral("unable to write the dropped image to '%@'"), path);
        return {};
    }
    return m_registry.importTextureFromPath(path);
}

void chooseBackgroundTexture(const QString& textureID)
{
    auto appearance = std::make_unique<ConfigurationNode>(BackgroundDrawing::appearanceNodeKey);
    appearance->setValue(textureID, BackgroundDrawing::textureKey);
    DisposeCenter::sharedCenter().disposeRef(&appearance);
}
