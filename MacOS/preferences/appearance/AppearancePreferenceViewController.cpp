#include "AppearancePreferenceViewController.h"

#include "AppearanceValueTransformers.h"
#include "ColorWell.h"
#include "TextureBrowserCompanions.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/preferences/bindings/ConfigurationBinding.h"
#include "MacOS/shell/background/BackgroundDrawing.h"
#include "MacOS/shell/background/BackgroundTextureRegistry.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/DraggedContents.h"
#include "platform/appkit/FrameWatcher.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace {

constexpr int paneWidth = 560;
constexpr int margin = 20;
constexpr int indent = 20;
constexpr int rowHeight = 22;
constexpr int buttonHeight = 28;
constexpr int wellWidth = 60;
constexpr int wellHeight = 26;

AppearancePreferenceViewController::FileChooser& fileChooser()
{
    static AppearancePreferenceViewController::FileChooser chooser;
    return chooser;
}

// Files only, several at once, of the picture types.
void chooseImageFiles(QWidget* window, const QStringList& extensions, std::function<void(const QStringList& paths)> chosen)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    auto* dialog = new QFileDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilter(patterns.join(QLatin1Char(' ')));
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [chosen](const QStringList& paths) { chosen(paths); });
    dialog->open();
}

} // namespace

AppearancePreferenceViewController::AppearancePreferenceViewController(QObject* parent)
    : appkit::ViewController(parent)
    , m_appearanceConfigurationNode(std::make_unique<ConfigurationNode>(BackgroundDrawing::appearanceNodeKey))
    , m_registry(BackgroundTextureRegistry::registry())
{
    setNibName(QStringLiteral("AppearancePreferenceView"));
}

AppearancePreferenceViewController::~AppearancePreferenceViewController()
{
    dispose();
}

void AppearancePreferenceViewController::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

QWidget* AppearancePreferenceViewController::loadView()
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* view = new QWidget;
    view->setObjectName(nibName());
    const int width = paneWidth - 2 * margin;
    auto* modes = new QButtonGroup(view);
    m_textureButton = new QRadioButton(text("UseTexture"), view);
    m_textureButton->setGeometry(margin, margin, width, rowHeight);
    modes->addButton(m_textureButton);

    m_containerView = new ContainerView(view, QRect(margin + indent, margin + rowHeight + 6, width - indent, 100));
    m_addTextureButton = new QPushButton(text("AddTexture"), view);
    m_addTextureButton->setGeometry(margin + indent, 0, m_addTextureButton->sizeHint().width() + 20, buttonHeight);
    auto* dropHint = new QLabel(text("AddTexture_Description"), view);
    dropHint->setObjectName(QStringLiteral("DropHint"));
    dropHint->setWordWrap(true);
    dropHint->setGeometry(m_addTextureButton->geometry().right() + 12, 0, paneWidth - margin - m_addTextureButton->geometry().right() - 12, buttonHeight);

    m_gradientButton = new QRadioButton(text("UseColorGradient"), view);
    m_gradientButton->setGeometry(margin, 0, width, rowHeight);
    modes->addButton(m_gradientButton);
    auto* fromLabel = new QLabel(text("GradientFrom"), view);
    fromLabel->setGeometry(margin + indent, 0, 60, wellHeight);
    m_fromColorWell = new ColorWell(view);
    m_fromColorWell->setObjectName(QStringLiteral("FromColorWell"));
    m_fromColorWell->setGeometry(margin + indent + 64, 0, wellWidth, wellHeight);
    auto* toLabel = new QLabel(text("GradientTo"), view);
    toLabel->setGeometry(margin + indent + 64 + wellWidth + 20, 0, 60, wellHeight);
    m_toColorWell = new ColorWell(view);
    m_toColorWell->setObjectName(QStringLiteral("ToColorWell"));
    m_toColorWell->setGeometry(toLabel->geometry().right() + 5, 0, wellWidth, wellHeight);

    // What follows the browser moves with its height: top edges (3) below bottom edges (5).
    m_layoutManager = std::make_unique<LayoutManager>();
    LayoutManager* layout = m_layoutManager.get();
    layout->addConstrain(LayoutConstrain::constrain(m_addTextureButton, 3, m_containerView, 5, 8));
    layout->addConstrain(LayoutConstrain::constrain(dropHint, 3, m_containerView, 5, 8));
    layout->addConstrain(LayoutConstrain::constrain(m_gradientButton, 3, m_addTextureButton, 5, 20));
    for (QWidget* row : {static_cast<QWidget*>(fromLabel), static_cast<QWidget*>(m_fromColorWell), static_cast<QWidget*>(toLabel),
                         static_cast<QWidget*>(m_toColorWell)})
        layout->addConstrain(LayoutConstrain::constrain(row, 3, m_gradientButton, 5, 6));
    const auto fitHeight = [view, well = m_toColorWell] {
        if (well)
            appkit::setFrameSize(view, QSize(paneWidth, well->geometry().bottom() + 1 + margin));
    };
    connect(appkit::FrameWatcher::of(m_toColorWell), &appkit::FrameWatcher::frameChanged, view, fitHeight);
    fitHeight();

    connect(m_addTextureButton, &QPushButton::clicked, this, &AppearancePreferenceViewController::selectCustomTexturePath);
    return view;
}

void AppearancePreferenceViewController::viewDidLoad()
{
    awakeFromNib();
}

void AppearancePreferenceViewController::awakeFromNib()
{
    m_awaked = true;
    setUpBrowser();
    bindControls();
    m_texturesObservation = connect(&m_registry, &BackgroundTextureRegistry::textureIDsChanged, this, &AppearancePreferenceViewController::texturesChanged);
    texturesChanged();
}

void AppearancePreferenceViewController::setUpBrowser()
{
    const ArrangedTextureIDs arranged = [this] { return m_arrangedTextureIDs; };
    m_imageBrowser = new KSImageBrowser;
    m_imageBrowser->setObjectName(QStringLiteral("TextureBrowser"));
    m_dataSource = std::make_unique<AppearancePreferenceBackgroundTextureImageBrowserDataSource>(m_registry, arranged);
    m_browserDelegate = new AppearancePreferenceBackgroundTextureImageBrowserDelegate(m_imageBrowser, m_dataSource.get(), m_registry, this);
    m_draggingDelegate = std::make_unique<AppearancePreferenceBackgroundTextureImageBrowserDraggingDelegate>(m_registry);
    m_imageBrowser->setDataSource(m_dataSource.get());
    m_imageBrowser->setDelegate(m_browserDelegate);
    m_imageBrowser->setDraggingDestination(m_draggingDelegate.get());

    // The browser grows downwards from the top with its rows, as wide as its container.
    m_containerView->setHeightSizeMode(1);
    m_containerView->setWidthSizeMode(0);
    m_containerView->setContentView(m_imageBrowser);

    m_imageBrowser->setAllowsDeleting(false);
    m_imageBrowser->registerForDraggedTypes(appkit::DraggedContents::pictureTypes());
    m_imageBrowser->setSelectionColor(QColor::fromRgbF(0, 0, 0, 0.1f));
    m_imageBrowser->setSelectionBorderColor(QColor::fromRgbF(0, 0, 0, 0.2f));
    m_imageBrowser->setSelectionBorderThickness(0.5f);
    m_imageBrowser->setSelectItemWhenShowingMenu(false);
    m_imageBrowser->setAvoidEmptySelection(true);
    m_imageBrowser->setAllowsMultipleSelection(false);
    m_imageBrowser->setImageWidth(100);

    auto* paste = new QShortcut(QKeySequence::Paste, m_imageBrowser, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(paste, &QShortcut::activated, this, &AppearancePreferenceViewController::pasteTexture);
}

void AppearancePreferenceViewController::bindControls()
{
    ConfigurationNode* node = m_appearanceConfigurationNode.get();
    m_bindings.append(ConfigurationBinding::bindChecked(m_textureButton, node, BackgroundDrawing::modeKey,
                                                        {std::make_shared<AppearancePreferenceUseWoodTextureStateValueTransformer>(), {}}));
    m_bindings.append(ConfigurationBinding::bindChecked(m_gradientButton, node, BackgroundDrawing::modeKey,
                                                        {std::make_shared<AppearancePreferenceUseColorGradientStateValueTransformer>(), {}}));

    const auto bindWell = [this, node](ColorWell* well, const QString& key, std::shared_ptr<const ValueTransformer> transformer) {
        auto* binding = new ConfigurationBinding(well, node, key, {std::move(transformer), {}}, [well](const QVariant& value) { well->setColor(value.value<QColor>()); });
        binding->addControlConnection(connect(well, &ColorWell::colorChosen, binding, [binding](const QColor& color) { binding->write(color); }));
        m_bindings.append(binding);
    };
    bindWell(m_fromColorWell, BackgroundDrawing::fromColorKey, std::make_shared<AppearancePreferenceGradientFromColorValueTransformer>());
    bindWell(m_toColorWell, BackgroundDrawing::toColorKey, std::make_shared<AppearancePreferenceGradientToColorValueTransformer>());

    KSImageBrowser* browser = m_imageBrowser;
    auto selection = std::make_shared<AppearancePreferenceBackgroundTextureSelectionValueTransformer>(m_registry, [this] { return m_arrangedTextureIDs; });
    m_selectionBinding = new ConfigurationBinding(browser, node, BackgroundDrawing::textureKey, {selection, {}}, [browser](const QVariant& value) {
        browser->setSelectedIndexes(value.value<QList<quint32>>());
    });
    m_selectionBinding->addControlConnection(connect(browser, &KSImageBrowser::selectedIndexesChanged, m_selectionBinding, [binding = m_selectionBinding, browser] {
        const QList<quint32> selected = browser->selectedItemIndexes();
        if (binding && !selected.isEmpty())
            binding->write(QVariant::fromValue(selected));
    }));
    m_bindings.append(m_selectionBinding);
}

// The registry's list changed (also by hand, in its folder): the browser shows it sorted, and
// the stored texture is selected again among the new positions.
void AppearancePreferenceViewController::texturesChanged()
{
    if (m_disposed || !m_imageBrowser)
        return;
    QStringList arranged = m_registry.textureIDs();
    std::sort(arranged.begin(), arranged.end());
    m_arrangedTextureIDs = arranged;
    {
        const QSignalBlocker quiet(m_imageBrowser);
        m_imageBrowser->reloadData();
    }
    if (m_selectionBinding)
        m_selectionBinding->refresh();
}

void AppearancePreferenceViewController::selectCustomTexturePath()
{
    if (m_disposed)
        return;
    QPointer<AppearancePreferenceViewController> self(this);
    const auto chosen = [self](const QStringList& paths) {
        if (self && !self->m_disposed)
            self->importTextures(paths);
    };
    QWidget* window = view()->window();
    if (fileChooser())
        fileChooser()(window, BackgroundTextureRegistry::allowedImageTypes(), chosen);
    else
        chooseImageFiles(window, BackgroundTextureRegistry::allowedImageTypes(), chosen);
}

void AppearancePreferenceViewController::importTextures(const QStringList& paths)
{
    // Only the last file's result chooses the background.
    QString last;
    for (const QString& path : paths)
        last = m_registry.importTextureFromPath(path);
    if (!last.isEmpty())
        m_appearanceConfigurationNode->setValue(last, BackgroundDrawing::textureKey);
}

void AppearancePreferenceViewController::pasteTexture()
{
    const QMimeData* contents = QApplication::clipboard()->mimeData();
    if (!contents || !m_draggingDelegate || m_draggingDelegate->draggingEntered(*contents) == Qt::IgnoreAction) {
        appkit::beep();
        return;
    }
    m_draggingDelegate->performDragOperation(*contents);
}

void AppearancePreferenceViewController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_awaked) {
        ConfigurationBinding::unbindAll(m_bindings);
        disconnect(m_texturesObservation);
        if (m_imageBrowser) {
            m_imageBrowser->setDataSource(nullptr);
            m_imageBrowser->setDelegate(nullptr);
            m_imageBrowser->setDraggingDestination(nullptr);
        }
    }
    DisposeCenter::sharedCenter().disposeRef(&m_layoutManager);
    DisposeCenter::sharedCenter().disposeRef(&m_appearanceConfigurationNode);
}
