#pragma once

#include "ColorWell.h"
#include "TextureBrowserCompanions.h"
#include "MacOS/preferences/bindings/ConfigurationBinding.h"
#include "MacOS/shell/views/ContainerView.h"
#include <QPushButton>
#include <QRadioButton>
#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/ViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class AppearancePreferenceBackgroundTextureImageBrowserDataSource;
class AppearancePreferenceBackgroundTextureImageBrowserDraggingDelegate;
class BackgroundTextureRegistry;
class ConfigurationNode;
class LayoutManager;

// The appearance pane: the main window's background is a texture, chosen in a browser of the
// built-in and added textures, or a gradient between two colours. Textures are added from a
// file chooser, by dropping image files or image data on the browser, or by pasting; added
// ones are deleted from the browser's menu. Every choice is stored in the node "Appearance" at
// once, and every window background follows it.
class AppearancePreferenceViewController : public appkit::ViewController, public LoggingAdditions {
    Q_OBJECT
public:
    // Asks for image files to add; the pane's own chooser unless tests give theirs. The answer
    // comes later, with the chosen paths (none for cancel).
    using FileChooser = std::function<void(QWidget* window, const QStringList& extensions, std::function<void(const QStringList& paths)> chosen)>;

    explicit AppearancePreferenceViewController(QObject* parent = nullptr);
    ~AppearancePreferenceViewController() override;

    static void setFileChooser(FileChooser chooser);

    ConfigurationNode* appearanceConfigurationNode() const { return m_appearanceConfigurationNode.get(); }
    // The identifiers the browser shows, in its order (that of the identifiers themselves).
    const QStringList& arrangedTextureIDs() const { return m_arrangedTextureIDs; }
    KSImageBrowser* imageBrowser() const { return m_imageBrowser; }
    ContainerView* containerView() const { return m_containerView; }
    QRadioButton* textureButton() const { return m_textureButton; }
    QRadioButton* gradientButton() const { return m_gradientButton; }
    ColorWell* fromColorWell() const { return m_fromColorWell; }
    ColorWell* toColorWell() const { return m_toColorWell; }
    QPushButton* addTextureButton() const { return m_addTextureButton; }
    AppearancePreferenceBackgroundTextureImageBrowserDelegate* browserDelegate() const { return m_browserDelegate; }
    AppearancePreferenceBackgroundTextureImageBrowserDraggingDelegate* draggingDelegate() const { return m_draggingDelegate.get(); }

    // The add button: images from the file chooser; the last one added becomes the background.
    void selectCustomTexturePath();
    // Adds what the clipboard holds, as a drop of it would.
    void pasteTexture();

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void awakeFromNib();
    void setUpBrowser();
    void bindControls();
    void texturesChanged();
    void importTextures(const QStringList& paths);

    bool m_awaked = false;
    std::unique_ptr<ConfigurationNode> m_appearanceConfigurationNode;
    std::unique_ptr<LayoutManager> m_layoutManager;
    BackgroundTextureRegistry& m_registry;
    QPointer<KSImageBrowser> m_imageBrowser;
    QPointer<ContainerView> m_containerView;
    QStringList m_arrangedTextureIDs;
    std::unique_ptr<AppearancePreferenceBackgroundTextureImageBrowserDataSource> m_dataSource;
    QPointer<AppearancePreferenceBackgroundTextureImageBrowserDelegate> m_browserDelegate;
    std::unique_ptr<AppearancePreferenceBackgroundTextureImageBrowserDraggingDelegate> m_draggingDelegate;
    QPointer<QRadioButton> m_textureButton;
    QPointer<QRadioButton> m_gradientButton;
    QPointer<ColorWell> m_fromColorWell;
    QPointer<ColorWell> m_toColorWell;
    QPointer<QPushButton> m_addTextureButton;
    QList<QPointer<ConfigurationBinding>> m_bindings;
    QPointer<ConfigurationBinding> m_selectionBinding;
    QMetaObject::Connection m_texturesObservation;
    bool m_disposed = false;
};
