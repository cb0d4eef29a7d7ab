#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/DraggingDestination.h"
#include "platform/kestromac/KSImageBrowser.h"

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class BackgroundTextureRegistry;
class QMenu;

// The identifiers the texture browser shows, in its order.
using ArrangedTextureIDs = std::function<QStringList()>;

// The texture browser's items: the arranged identifiers with the registry's titles and images.
// The browser itself neither removes, moves nor drags out textures.
class AppearancePreferenceBackgroundTextureImageBrowserDataSource : public KSImageBrowserDataSource {
public:
    AppearancePreferenceBackgroundTextureImageBrowserDataSource(const BackgroundTextureRegistry& registry, ArrangedTextureIDs arrangedIDs);

    quint32 numberOfItemsInImageBrowser(KSImageBrowser& browser) override;
    QString imageBrowserItemIDAtIndex(KSImageBrowser& browser, quint32 index) override;
    void imageBrowserImageOrPathOfItemAtIndex(KSImageBrowser& browser, QImage* image, QString* path, quint32 index) override;
    QString imageBrowserTitleOfItemAtIndex(KSImageBrowser& browser, quint32 index) override;
    bool imageBrowserRemoveItemsAtIndexes(KSImageBrowser&, const QList<quint32>&) override { return false; }
    bool imageBrowserMoveItemsAtIndexes(KSImageBrowser&, const QList<quint32>&, quint32) override { return false; }
    bool imageBrowserWriteItemsAtIndexes(KSImageBrowser&, const QList<quint32>&, QMimeData&) override { return false; }

    // The identifier at the index; empty outside the list.
    QString textureIDAtIndex(quint32 index) const;

private:
    const BackgroundTextureRegistry& m_registry;
    ArrangedTextureIDs m_arrangedIDs;
};

// The browser's context menu, whose one item deletes the added texture under the mouse;
// built-in textures and empty space leave it disabled.
class AppearancePreferenceBackgroundTextureImageBrowserDelegate : public QObject, public KSImageBrowserDelegate, public LoggingAdditions {
    Q_OBJECT
public:
    AppearancePreferenceBackgroundTextureImageBrowserDelegate(KSImageBrowser* browser, AppearancePreferenceBackgroundTextureImageBrowserDataSource* dataSource,
                                                              BackgroundTextureRegistry& registry, QObject* parent = nullptr);
    ~AppearancePreferenceBackgroundTextureImageBrowserDelegate() override;

    QMenu* imageBrowserMenuForEvent(KSImageBrowser& browser) override;

    // Whether the delete item may run now.
    bool validateDeleteItemUnderMouse() const;
    void deleteItemUnderMouse();

    QMenu* menu() const { return m_menu.get(); }
    QAction* deleteItem() const { return m_deleteItem; }

private:
    std::unique_ptr<QMenu> m_menu;
    QPointer<QAction> m_deleteItem;
    QPointer<KSImageBrowser> m_imageBrowser;
    AppearancePreferenceBackgroundTextureImageBrowserDataSource* m_dataSource;
    BackgroundTextureRegistry& m_registry;
};

// Drops and pastes on the texture browser: image files become added textures in the order of
// their names, image data becomes an added PNG under a unique name; the last one added is
// chosen as the background.
class AppearancePreferenceBackgroundTextureImageBrowserDraggingDelegate : public appkit::DraggingDestination, public LoggingAdditions {
public:
    // Dragged image data larger than this is not taken.
    static constexpr qint64 maximumImageDataBytes = 64 * 1024 * 1024;

    explicit AppearancePreferenceBackgroundTextureImageBrowserDraggingDelegate(BackgroundTextureRegistry& registry);

    Qt::DropAction draggingEntered(const QMimeData& contents) override;
    // False only when no temporary folder could be made for image data.
    bool performDragOperation(const QMimeData& contents) override;

    // A regular file with a picture extension.
    static bool isImageFile(const QString& path);

private:
    QString importImage(const QImage& image, bool* failed);

    BackgroundTextureRegistry& m_registry;
};

// Chooses the texture in a node "Appearance" made for that moment; the pane's own node and
// the browser follow through the change announcement.
void chooseBackgroundTexture(const QString& textureID);
