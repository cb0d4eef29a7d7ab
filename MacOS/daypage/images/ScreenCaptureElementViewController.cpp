#include "ScreenCaptureElementViewController.h"

#include "ScreenCaptureActions.h"
#include "ScreenCapturePopUpButton.h"
#include "ScreenChanges.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/collectors/capture/CaptureDisplays.h"

#include <QHBoxLayout>
#include <QPushButton>

ScreenCaptureElementViewController::ScreenCaptureElementViewController(QObject* parent)
    : PictureElementViewController(PictureKind::ScreenCaptures, parent)
    , m_actions(std::make_unique<ScreenCaptureActions>(this))
{
}

ScreenCaptureElementViewController::~ScreenCaptureElementViewController()
{
    for (const QMetaObject::Connection& observation : std::as_const(m_screenObservations))
        disconnect(observation);
}

bool ScreenCaptureElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    return ElementViewController::initWithDescriptor(descriptor, nibName);
}

std::unique_ptr<SummaryLineValueTransformer> ScreenCaptureElementViewController::makeSummaryLineTransformer() const
{
    return std::make_unique<ScreenCaptureSummaryLineValueTransformer>();
}

QWidget* ScreenCaptureElementViewController::makeAddingControls()
{
    auto* controls = new QWidget;
    controls->setObjectName(QStringLiteral("CaptureButtonView"));
    auto* layout = new QHBoxLayout(controls);
    layout->setContentsMargins(0, 0, 0, 0);
    m_singleScreenCaptureButton = new QPushButton(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("CaptureScreen")), controls);
    m_chooseScreenCaptureButton = new ScreenCapturePopUpButton(controls);
    m_chooseScreenCaptureButton->setDelegate(m_actions.get());
    layout->addWidget(m_singleScreenCaptureButton);
    layout->addWidget(m_chooseScreenCaptureButton);
    connect(m_singleScreenCaptureButton, &QPushButton::clicked, m_actions.get(), &ScreenCaptureActions::captureMainScreen);
    m_screenObservations = ScreenChanges::observe(this, [this] { updateCaptureButtons(); });
    return controls;
}

void ScreenCaptureElementViewController::viewDidLoad()
{
    PictureElementViewController::viewDidLoad();
    updateCaptureButtons();
}

void ScreenCaptureElementViewController::updateCaptureButtons()
{
    if (!m_singleScreenCaptureButton || !m_chooseScreenCaptureButton)
        return;
    m_singleScreenCaptureButton->adjustSize();
    m_chooseScreenCaptureButton->adjustSize();
    const bool single = CaptureDisplays::displays().size() < 2;
    m_singleScreenCaptureButton->setVisible(single);
    m_chooseScreenCaptureButton->setVisible(!single);
    if (QWidget* controls = captureButtonView())
        controls->adjustSize();
    fitToolbar();
}

void ScreenCaptureElementViewController::dispose()
{
    for (const QMetaObject::Connection& observation : std::as_const(m_screenObservations))
        disconnect(observation);
    m_screenObservations.clear();
    if (m_chooseScreenCaptureButton)
        m_chooseScreenCaptureButton->dispose();
    PictureElementViewController::dispose();
}
