#include "DiaryDatabasePasswordWindowController.h"

#include "PasswordSheetParts.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/KeyEquivalent.h"
#include "platform/appkit/Window.h"

#include <QCloseEvent>

namespace {

constexpr int windowWidth = 420;
constexpr int margin = 20;
constexpr int descriptionHeight = 34;
constexpr int fieldHeight = 22;
constexpr int buttonHeight = 28;

// Closing the window while it still asks gives up, like the cancel button.
class PasswordWindow : public appkit::Window {
public:
    explicit PasswordWindow(DiaryDatabasePasswordWindowController* controller) : m_controller(controller) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (m_controller && !m_controller->isDisposed()) {
            event->ignore();
            m_controller->cancel();
            return;
        }
        appkit::Window::closeEvent(event);
    }

private:
    QPointer<DiaryDatabasePasswordWindowController> m_controller;
};

} // namespace

DiaryDatabasePasswordWindowController::DiaryDatabasePasswordWindowController(DiaryDatabasePasswordWindowControllerDelegate* delegate, QObject* parent)
    : appkit::WindowController(parent)
    , m_delegate(delegate)
{
}

DiaryDatabasePasswordWindowController::~DiaryDatabasePasswordWindowController() = default;

appkit::Window* DiaryDatabasePasswordWindowController::loadWindow()
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* window = new PasswordWindow(this);
    auto* content = new QWidget;
    // Its size is the window's before anything is placed: the views pinned to the bottom follow
    // every later change of it, and would follow a change from a default size too.
    const int height = margin + descriptionHeight + 12 + fieldHeight + 20 + buttonHeight + margin;
    content->resize(windowWidth, height);
    m_descriptionTextField = new AutoHeightTextField(content, QRect(margin, margin, windowWidth - 2 * margin, descriptionHeight));
    m_descriptionTextField->setStringValue(text("PasswordDescription"));
    appkit::setAutoresizingMask(m_descriptionTextField, appkit::Autoresizing::FlexibleBottomMargin);
    int top = margin + descriptionHeight + 12;
    m_textField = PasswordSheetParts::makeSecureField(content, QRect(margin, top, windowWidth - 2 * margin - 30, fieldHeight));
    appkit::setAutoresizingMask(m_textField, appkit::Autoresizing::FlexibleTopMargin);
    m_progressIndicator = new QProgressBar(content);
    m_progressIndicator->setGeometry(windowWidth - margin - 22, top + 2, 18, 18);
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->hide();
    appkit::setAutoresizingMask(m_progressIndicator, appkit::Autoresizing::FlexibleTopMargin);
    top += fieldHeight + 20;
    m_okButton = new QPushButton(text("OK"), content);
    m_okButton->setGeometry(windowWidth - margin - 90, top, 90, buttonHeight);
    m_okButton->setDefault(true);
    appkit::setKeyEquivalent(m_okButton, QKeySequence(Qt::Key_Return));
    m_cancelButton = new QPushButton(text("Quit"), content);
    m_cancelButton->setGeometry(windowWidth - margin - 90 - 8 - 90, top, 90, buttonHeight);
    appkit::setKeyEquivalent(m_cancelButton, QKeySequence(Qt::Key_Escape));
    for (QWidget* button : {static_cast<QWidget*>(m_okButton), static_cast<QWidget*>(m_cancelButton)})
        appkit::setAutoresizingMask(button, appkit::Autoresizing::FlexibleTopMargin);
    connect(m_okButton, &QPushButton::clicked, this, &DiaryDatabasePasswordWindowController::ok);
    connect(m_cancelButton, &QPushButton::clicked, this, &DiaryDatabasePasswordWindowController::cancel);
    appkit::setAutoresizesSubviews(content, true);
    window->resize(windowWidth, height);
    window->setUserResizable(false);
    window->setContentView(content);
    awakeFromNib();
    return window;
}

void DiaryDatabasePasswordWindowController::awakeFromNib()
{
    m_descriptionTextField->setInitialHeightIsMinimumHeight(true);
    m_descriptionTextField->setResizeWindow(true);
}

void DiaryDatabasePasswordWindowController::windowDidLoad()
{
    window()->setWindowTitle(QStringLiteral("Lorvendale"));
}

void DiaryDatabasePasswordWindowController::ok()
{
    if (!m_textField || m_disposed)
        return;
    m_textField->setEnabled(false);
    m_progressIndicator->show();
    m_progressIndicator->repaint();
    // The password leaves the entry at once; only the delegate sees it.
    const QString password = m_textField->text();
    PasswordSheetParts::wipe(m_textField);
    QPointer<DiaryDatabasePasswordWindowController> self(this);
    const bool accepted = m_delegate && m_delegate->passwordWindowControllerTryPassword(this, password);
    if (!self || m_disposed)
        return;
    if (!accepted)
        AlertSheet::beginSheetWithMessage(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("PasswordIncorrect")), window());
    m_textField->setEnabled(true);
    m_progressIndicator->hide();
    m_textField->setFocus();
}

void DiaryDatabasePasswordWindowController::cancel()
{
    info(QStringLiteral("cancel"));
    if (m_delegate)
        m_delegate->passwordWindowControllerCanceled(this);
}

void DiaryDatabasePasswordWindowController::dispose()
{
    m_disposed = true;
    m_delegate = nullptr;
    PasswordSheetParts::wipe(m_textField);
    appkit::WindowController::dispose();
}
