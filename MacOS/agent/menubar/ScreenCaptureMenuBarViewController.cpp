#include "ScreenCaptureMenuBarViewController.h"

#include "MenuBarView.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/collectors/capture/ScreenCapturePreviewView.h"
#include "MacOS/collectors/days/CurrentDayDetector.h"
#include "MacOS/collectors/framework/MenuBarMessage.h"
#include "MacOS/shell/controls/AutoArrangeSegmentedControl.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "platform/appkit/Beep.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace {

constexpr int previewWidth = 240;
constexpr int singleScreenPreviewHeight = 150;
constexpr int multipleScreensPreviewHeight = 126;
constexpr int chooserHeight = 24;

} // namespace

ScreenCaptureMenuBarViewController::ScreenCaptureMenuBarViewController(ElementInfo* elementInfo, QObject* parent)
    : MenuBarViewController(elementInfo, nibName, parent)
{
    calculateViewVisibility();
    if (configuration())
        m_observations.append(connect(configuration(), &ConfigurationNode::valueChanged, this, &ScreenCaptureMenuBarViewController::configurationChanged));
    m_observations.append(connect(&environment().currentDayDetector(), &CurrentDayDetector::currentDayChanged, this,
                                  &ScreenCaptureMenuBarViewController::calculateViewVisibility));
}

ScreenCaptureMenuBarViewController::~ScreenCaptureMenuBarViewController()
{
    dispose();
}

QWidget* ScreenCaptureMenuBarViewController::loadView()
{
    auto* view = new MenuBarView;
    view->setObjectName(nibName);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(14, 2, 14, 6);
    layout->setSpacing(4);
    m_screenSegementedControl = new AutoArrangeSegmentedControl(view);
    m_screenSegementedControl->setFixedSize(previewWidth, chooserHeight);
    layout->addWidget(m_screenSegementedControl, 0, Qt::AlignHCenter);
    m_previewView = new ScreenCapturePreviewView(view);
    m_previewView->setFixedWidth(previewWidth);
    layout->addWidget(m_previewView, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    m_captureButton = new AutoWidthButton(view);
    m_captureButton->setObjectName(QStringLiteral("capture"));
    m_captureButton->setTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Capture")));
    m_captureButton->setInitialWidthIsMinimumWidth(true);
    m_progressIndicator = new QProgressBar(view);
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setFixedSize(40, 12);
    m_progressIndicator->hide();
    row->addStretch();
    row->addWidget(m_captureButton);
    row->addWidget(m_progressIndicator);
    row->addStretch();
    layout->addLayout(row);

    connect(m_screenSegementedControl, &AutoArrangeSegmentedControl::segmentClicked, this, &ScreenCaptureMenuBarViewController::screenSelected);
    connect(m_captureButton, &QPushButton::clicked, this, &ScreenCaptureMenuBarViewController::capture);
    followScreens();
    updateCaptureButtons();
    m_awaked = true;
    return view;
}

void ScreenCaptureMenuBarViewController::followScreens()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    const auto changed = [this] {
        if (m_awaked)
            updateCaptureButtons();
    };
    m_observations.append(connect(application, &QGuiApplication::screenAdded, this, changed));
    m_observations.append(connect(application, &QGuiApplication::screenRemoved, this, changed));
    m_observations.append(connect(application, &QGuiApplication::primaryScreenChanged, this, changed));
}

void ScreenCaptureMenuBarViewController::updateCaptureButtons()
{
    if (!m_screenSegementedControl)
        return;
    m_segmentDisplays = CaptureDisplays::sortedByPosition(CaptureDisplays::displays());
    QRect mainBounds;
    for (const CaptureDisplay& display : std::as_const(m_segmentDisplays)) {
        if (display.isMain)
            mainBounds = display.bounds;
    }
    m_screenSegementedControl->setSegmentCount(int(m_segmentDisplays.size()));
    int mainSegment = -1;
    int storedSegment = -1;
    const QVariant stored = configuration() ? configuration()->value(screenNumberKey) : QVariant();
    for (int segment = 0; segment < m_segmentDisplays.size(); ++segment) {
        const CaptureDisplay& display = m_segmentDisplays.at(segment);
        const QString key = CaptureDisplays::positionKey(display, mainBounds);
        const QString label = key == CaptureDisplays::overlappingDisplayTitle ? key : LocalizationAdditions::localizedStringForKey(this, key);
        m_screenSegementedControl->setLabel(label, segment);
        if (display.isMain)
            mainSegment = segment;
        if (stored.isValid() && stored.toLongLong() == display.number)
            storedSegment = segment;
    }
    const int selected = storedSegment >= 0 ? storedSegment : mainSegment;
    m_screenSegementedControl->setSelectedSegment(selected);
    if (selected < 0)
        error(QStringLiteral("no segemnt selected"));
    else
        m_previewView->setCaptureRect(m_segmentDisplays.at(selected).bounds);

    const bool several = m_segmentDisplays.size() >= 2;
    m_screenSegementedControl->setVisible(several);
    m_previewView->setFixedHeight(several ? multipleScreensPreviewHeight : singleScreenPreviewHeight);
    m_screenSegementedControl->arrangeSegments();
}

std::optional<CaptureDisplay> ScreenCaptureMenuBarViewController::selectedDisplay() const
{
    const int segment = m_screenSegementedControl ? m_screenSegementedControl->selectedSegment() : -1;
    if (segment < 0 || segment >= m_segmentDisplays.size())
        return std::nullopt;
    return m_segmentDisplays.at(segment);
}

void ScreenCaptureMenuBarViewController::screenSelected(int)
{
    const std::optional<CaptureDisplay> display = selectedDisplay();
    if (!display)
        return;
    m_previewView->setCaptureRect(display->bounds);
    if (configuration())
        configuration()->setValue(display->number, screenNumberKey);
}

void ScreenCaptureMenuBarViewController::calculateViewVisibility()
{
    const QDateTime lastCapture = configuration() ? configuration()->value(lastCaptureKey).toDateTime() : QDateTime();
    setHighlighted(!lastCapture.isValid() || lastCapture < environment().clock.today());
}

void ScreenCaptureMenuBarViewController::configurationChanged(const QString& property)
{
    if (property == lastCaptureKey)
        calculateViewVisibility();
}

void ScreenCaptureMenuBarViewController::capture()
{
    const std::optional<CaptureDisplay> display = selectedDisplay();
    if (!display || m_captureThread)
        return;
    m_progressIndicator->show();
    m_captureButton->setEnabled(false);
    const auto captureScreen = environment().captureScreen;
    const QRectF rect = display->bounds;
    // The menu stays responsive while the screen is captured.
    m_captureThread.reset(QThread::create([this, captureScreen, rect] {
        foundation::Error failure;
        const QByteArray data = captureScreen ? captureScreen(rect, &failure) : QByteArray();
        const QString reason = data.isEmpty() ? (failure ? failure.localizedDescription() : QStringLiteral("nothing was captured")) : QString();
        QMetaObject::invokeMethod(this, [this, data, reason] { captureFinished(data, reason); }, Qt::QueuedConnection);
    }));
    m_captureThread->start();
}

void ScreenCaptureMenuBarViewController::captureFinished(const QByteArray& data, const QString& failure)
{
    if (m_captureThread) {
        m_captureThread->wait();
        m_captureThread.reset();
    }
    if (m_disposed)
        return;
    m_progressIndicator->hide();
    m_captureButton->setEnabled(true);
    if (data.isEmpty()) {
        // Nothing goes to the diary and the day still waits for its capture.
        error(QStringLiteral("the screen could not be captured: %@"), failure);
        appkit::beep();
        return;
    }
    // "LastCapture" is noted by the holder's collector once the capture is stored.
    if (postMessage(MenuBarMessage::capturedDataMessage, data))
        closeMenu();
}

void ScreenCaptureMenuBarViewController::dispose()
{
    m_disposed = true;
    if (m_captureThread) {
        m_captureThread->wait();
        m_captureThread.reset();
    }
    for (const QMetaObject::Connection& observation : std::as_const(m_observations))
        disconnect(observation);
    m_observations.clear();
    if (m_previewView)
        m_previewView->dispose();
    MenuBarViewController::dispose();
}
