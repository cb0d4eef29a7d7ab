#include "CameraImageViewController.h"

#include "CameraImageCaptureController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/CameraImageElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/collectors/camera/CameraCaptureManager.h"

#include <QPushButton>

CameraImageViewController::CameraImageViewController(QObject* parent)
    : PictureElementViewController(PictureKind::CameraImages, parent)
    , m_captureController(std::make_unique<CameraImageCaptureController>(this))
{
}

CameraImageViewController::~CameraImageViewController() = default;

bool CameraImageViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    if (ElementInfo* info = ElementInfo::elementInfoForElementClass(&CameraImageElement::staticEntityClass()))
        m_configuration = info->configuration();
    m_cameraCaptureManager = CameraCaptureManager::sharedInstance();
    return ElementViewController::initWithDescriptor(descriptor, nibName);
}

std::unique_ptr<SummaryLineValueTransformer> CameraImageViewController::makeSummaryLineTransformer() const
{
    return std::make_unique<CameraImageSummaryLineValueTransformer>();
}

QWidget* CameraImageViewController::makeAddingControls()
{
    m_newImageButton = new QPushButton(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("NewImage")));
    m_newImageButton->setObjectName(QStringLiteral("NewImage"));
    m_newImageButton->adjustSize();
    connect(m_newImageButton, &QPushButton::clicked, m_captureController.get(), &CameraImageCaptureController::newImageForListView);
    return m_newImageButton;
}

// A picture being taken was for the element that goes.
void CameraImageViewController::unbindElement()
{
    if (CameraImageCaptureSheetController* sheet = m_captureController->sheet())
        sheet->cancel();
    PictureElementViewController::unbindElement();
}

void CameraImageViewController::dispose()
{
    if (CameraImageCaptureSheetController* sheet = m_captureController->sheet())
        sheet->cancel();
    PictureElementViewController::dispose();
}
