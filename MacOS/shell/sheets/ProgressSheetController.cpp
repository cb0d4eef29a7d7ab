#include "ProgressSheetController.h"

#include "MacOS/shell/controls/AutoHeightTextField.h"

#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"

#include <QProgressBar>

#include <cmath>

namespace {

constexpr int sheetWidth = 400;
constexpr int margin = 20;

} // namespace

ProgressSheetController::ProgressSheetController(QObject* parent)
    : appkit::WindowController(parent)
{
    window();
}

ProgressSheetController::~ProgressSheetController() = default;

ProgressSheetController* ProgressSheetController::startedProgressSheet(const QString& title, QWidget* window)
{
    auto* controller = new ProgressSheetController;
    if (!title.isNull())
        controller->setTitle(title);
    controller->startAnimationModalForWindow(window);
    return controller;
}

ProgressSheetController* ProgressSheetController::startedProgressSheet(QWidget* window)
{
    return startedProgressSheet(QString(), window);
}

appkit::Window* ProgressSheetController::loadWindow()
{
    using appkit::Autoresizing;
    auto* sheet = new appkit::Window(nullptr, Qt::Dialog);
    auto* content = new QWidget;
    m_descriptionTextField = new AutoHeightTextField(content, QRect(margin, margin, sheetWidth - 2 * margin, 17));
    appkit::setAutoresizingMask(m_descriptionTextField, Autoresizing::FlexibleBottomMargin);
    m_progressIndicator = new QProgressBar(content);
    m_progressIndicator->setGeometry(margin, margin + 17 + 12, sheetWidth - 2 * margin, 20);
    m_progressIndicator->setTextVisible(false);
    appkit::setAutoresizingMask(m_progressIndicator, Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleWidth);
    appkit::setAutoresizesSubviews(content, true);
    sheet->resize(sheetWidth, margin + 17 + 12 + 20 + margin);
    sheet->setUserResizable(false);
    sheet->setContentView(content);
    return sheet;
}

void ProgressSheetController::windowDidLoad()
{
    m_progressIndicator->setRange(0, barMaximum);
    m_descriptionTextField->setResizeWindow(true);
}

QString ProgressSheetController::title() const
{
    return m_descriptionTextField ? m_descriptionTextField->stringValue() : QString();
}

void ProgressSheetController::setTitle(const QString& title)
{
    if (m_descriptionTextField)
        m_descriptionTextField->setStringValue(title);
}

void ProgressSheetController::setProgressValue(float value)
{
    m_progressValue = value;
    if (!m_progressIndicator)
        return;
    const float clamped = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    m_progressIndicator->setValue(int(std::lround(clamped * barMaximum)));
}

void ProgressSheetController::startAnimationModalForWindow(QWidget* window)
{
    if (m_started)
        return;
    m_started = true;
    appkit::beginSheet(this->window(), window);
}

void ProgressSheetController::stopAnimation()
{
    if (!m_started)
        return;
    m_started = false;
    if (appkit::Window* sheet = window())
        appkit::endSheet(sheet, appkit::ModalResponseStop);
}

void ProgressSheetController::dispose()
{
    if (m_started)
        stopAnimation();
}
