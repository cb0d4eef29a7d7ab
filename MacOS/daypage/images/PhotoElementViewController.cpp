#include "PhotoElementViewController.h"

#include "Core/images/ImageAdditions.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/PhotoElement.h"
#include "MacOS/collectors/images/PhotoImportHelper.h"
#include "platform/appkit/ErrorPresentation.h"
#include "platform/foundation/Range.h"
#include "platform/objectstore/Context.h"

#include <QFileDialog>
#include <QPushButton>

PhotoElementViewController::PhotoElementViewController(QObject* parent)
    : PictureElementViewController(PictureKind::Photos, parent)
{
}

PhotoElementViewController::~PhotoElementViewController() = default;

bool PhotoElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    return ElementViewController::initWithDescriptor(descriptor, nibName);
}

std::unique_ptr<SummaryLineValueTransformer> PhotoElementViewController::makeSummaryLineTransformer() const
{
    return std::make_unique<PhotosSummeryLineValueTransformer>();
}

QWidget* PhotoElementViewController::makeAddingControls()
{
    if (isPrinting())
        return nullptr;
    m_newImageButton = new QPushButton(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("NewImage")));
    m_newImageButton->setObjectName(QStringLiteral("NewImage"));
    m_newImageButton->adjustSize();
    connect(m_newImageButton, &QPushButton::clicked, this, &PhotoElementViewController::newImageForListView);
    return m_newImageButton;
}

QWidget* PhotoElementViewController::emptyView(bool, bool printing) const
{
    // The photo kind's empty view is the same on every day; a printout says there are none.
    return PictureElementViewController::emptyView(!printing, printing);
}

void PhotoElementViewController::newImageForListView()
{
    if (m_openPanel)
        return;
    QWidget* window = view() ? view()->window() : nullptr;
    m_openPanel = new QFileDialog(window);
    m_openPanel->setAttribute(Qt::WA_DeleteOnClose);
    m_openPanel->setWindowModality(Qt::WindowModal);
    m_openPanel->setFileMode(QFileDialog::ExistingFiles);
    m_openPanel->setOption(QFileDialog::ReadOnly);
    QStringList patterns;
    for (const QString& extension : ImageAdditions::imageFileExtensionList())
        patterns.append(QStringLiteral("*.") + extension);
    m_openPanel->setNameFilter(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("PictureFiles")) + QStringLiteral(" (")
                               + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    QPointer<PhotoElementViewController> self = this;
    connect(m_openPanel, &QFileDialog::finished, this, [self, panel = m_openPanel](int result) {
        if (self && panel)
            self->openPanelDidEnd(result == QDialog::Accepted ? 1 : 0, panel->selectedFiles());
    });
    m_openPanel->open();
}

void PhotoElementViewController::openPanelDidEnd(int returnCode, const QStringList& files)
{
    if (returnCode != 1)
        return;
    auto* photos = dynamic_cast<PhotoElement*>(element());
    if (!photos)
        return;
    for (const QString& path : files) {
        // The same checks as for a drop: a chosen device or pipe is never read.
        const bool readable = PictureDraggingDestination::isPictureFile(path) && PictureDraggingDestination::isReadablePicture(path);
        if (!readable || !PhotoImportHelper::importImageFile(path, photos, foundation::NotFound)) {
            if (store::Context* context = photos->managedObjectContext())
                context->processPendingChanges();
            const foundation::Error failure = ErrorAdditions::errorWithDescription(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Error Loading Image")));
            appkit::presentErrorSheet(failure, view() ? view()->window() : nullptr);
            return;
        }
    }
    if (store::Context* context = photos->managedObjectContext())
        context->processPendingChanges();
}
