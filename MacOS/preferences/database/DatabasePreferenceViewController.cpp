#include "DatabasePreferenceViewController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "MacOS/shell/password/AddPasswordSheetController.h"
#include "MacOS/shell/password/ChangePasswordSheetController.h"
#include "MacOS/shell/password/RemovePasswordSheetController.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/foundation/NotificationCenter.h"

#include <QFrame>

namespace {

constexpr int paneWidth = 560;
constexpr int margin = 20;
constexpr int buttonHeight = 28;
constexpr int buttonGap = 6;
constexpr int buttonWidth = 160;
constexpr int textGap = 12;

AutoWidthButton* paneButton(QWidget* parent, int top, const QString& title)
{
    const QRect frame(paneWidth - margin - buttonWidth, top, buttonWidth, buttonHeight);
    auto* button = new AutoWidthButton(parent, frame);
    // Grows to the left, keeping the column's right edge; its first measurement (without a
    // title) is undone once the frame's width is its minimum.
    appkit::setAutoresizingMask(button, appkit::Autoresizing::FlexibleLeftMargin);
    button->setInitialWidthIsMinimumWidth(true);
    appkit::setFrame(button, frame);
    button->setTitle(title);
    return button;
}

QLabel* paneText(QWidget* parent, int top, int height)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(margin, top, paneWidth - 2 * margin - buttonWidth - textGap, height);
    return label;
}

} // namespace

DatabasePreferenceViewController::DatabasePreferenceViewController(DiaryDatabaseController* databaseController, QObject* parent)
    : appkit::ViewController(parent)
    , m_databaseController(databaseController)
{
    setNibName(QStringLiteral("DatabasePreferenceView"));
}

DatabasePreferenceViewController::~DatabasePreferenceViewController()
{
    dispose();
}

QWidget* DatabasePreferenceViewController::loadView()
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* view = new QWidget;
    view->setObjectName(nibName());
    int top = margin;
    m_addPasswordButton = paneButton(view, top, text("AddPassword"));
    m_statusTextField = paneText(view, top + 4, 3 * buttonHeight + 2 * buttonGap);
    top += buttonHeight + buttonGap;
    m_changePasswordButton = paneButton(view, top, text("ChangePassword"));
    top += buttonHeight + buttonGap;
    m_removePasswordButton = paneButton(view, top, text("RemovePassword"));
    top += buttonHeight + margin;

    auto* line = new QFrame(view);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(margin, top, paneWidth - 2 * margin, 2);
    top += 2 + margin;

    m_deleteDatabaseButton = paneButton(view, top, text("DeleteDatabase"));
    m_deleteDatabaseTextField = paneText(view, top + 4, 3 * buttonHeight);
    m_deleteDatabaseTextField->setText(text("DeleteDatabase_Description"));
    top += 3 * buttonHeight + margin;
    view->resize(paneWidth, top);

    connect(m_addPasswordButton, &QPushButton::clicked, this, &DatabasePreferenceViewController::addPassword);
    connect(m_changePasswordButton, &QPushButton::clicked, this, &DatabasePreferenceViewController::changePassword);
    connect(m_removePasswordButton, &QPushButton::clicked, this, &DatabasePreferenceViewController::removePassword);
    connect(m_deleteDatabaseButton, &QPushButton::clicked, this, &DatabasePreferenceViewController::deleteDatabase);
    return view;
}

void DatabasePreferenceViewController::viewDidLoad()
{
    awakeFromNib();
}

void DatabasePreferenceViewController::awakeFromNib()
{
    m_awaked = true;
    updatePasswordProtectionState();
    m_layoutManager = std::make_unique<LayoutManager>();
    constrainControls();
}

void DatabasePreferenceViewController::constrainControls()
{
    // The four buttons share the width of the widest (9: minimum width, 6: largest width), and
    // the texts end where their buttons begin (8: right edge, 0: left edge).
    const QList<QWidget*> buttons{m_changePasswordButton, m_addPasswordButton, m_removePasswordButton, m_deleteDatabaseButton};
    for (QWidget* button : buttons)
        m_layoutManager->addConstrain(LayoutConstrain::constrain(button, 9, buttons, 6));
    m_layoutManager->addConstrain(LayoutConstrain::constrain(m_statusTextField, 8, m_addPasswordButton, 0, -float(textGap)));
    m_layoutManager->addConstrain(LayoutConstrain::constrain(m_deleteDatabaseTextField, 8, m_deleteDatabaseButton, 0, -float(textGap)));
}

void DatabasePreferenceViewController::updatePasswordProtectionState()
{
    if (!m_awaked)
        return;
    const bool isProtected = m_databaseController && m_databaseController->isPasswordProtected();
    m_statusTextField->setText(LocalizationAdditions::localizedStringForKey(
        this, isProtected ? QStringLiteral("EncryptionStatus_Encrypted") : QStringLiteral("EncryptionStatus_NotEncrypted")));
    m_changePasswordButton->setEnabled(isProtected);
    m_removePasswordButton->setEnabled(isProtected);
    m_addPasswordButton->setEnabled(!isProtected && m_databaseController);
}

void DatabasePreferenceViewController::beginSheet(SheetViewController* sheet, std::function<void(SheetViewController*, int)> ended)
{
    QPointer<DatabasePreferenceViewController> self(this);
    SheetManager::currentSheetManager().beginSheet(sheet, view()->window(), [self, ended](SheetViewController* endedSheet, int returnCode, void*) {
        // The pane may have gone with its window while the sheet was open.
        if (self && !self->m_disposed)
            ended(endedSheet, returnCode);
    });
}

void DatabasePreferenceViewController::addPassword()
{
    if (!m_databaseController)
        return;
    beginSheet(new AddPasswordSheetController, [this](SheetViewController* sheet, int) { passwordSheetDidEnd(sheet); });
}

void DatabasePreferenceViewController::changePassword()
{
    if (!m_databaseController)
        return;
    QPointer<DiaryDatabaseController> database = m_databaseController;
    auto* sheet = new ChangePasswordSheetController([database](const QString& password) { return database && database->testStorePassword(password); });
    beginSheet(sheet, [this](SheetViewController* ended, int) { passwordSheetDidEnd(ended); });
}

void DatabasePreferenceViewController::passwordSheetDidEnd(SheetViewController* sheet)
{
    // A cancelled sheet (or one whose window went away) has no password.
    auto* passwordSheet = qobject_cast<PasswordEntrySheetController*>(sheet);
    const QString password = passwordSheet ? passwordSheet->password() : QString();
    if (!password.isNull() && m_databaseController)
        m_databaseController->setStorePassword(password);
    updatePasswordProtectionState();
}

void DatabasePreferenceViewController::removePassword()
{
    if (!m_databaseController)
        return;
    QPointer<DiaryDatabaseController> database = m_databaseController;
    auto* sheet = new RemovePasswordSheetController([database](const QString& password) { return database && database->testStorePassword(password); });
    beginSheet(sheet, [this](SheetViewController*, int returnCode) {
        if (returnCode == 1 && m_databaseController)
            m_databaseController->removeStorePassword();
        updatePasswordProtectionState();
    });
}

void DatabasePreferenceViewController::deleteDatabase()
{
    // The application delegate hears only requests that carry its own controller.
    foundation::NotificationCenter::defaultCenter().post(deleteDatabaseNotificationName, m_databaseController.data());
}

void DatabasePreferenceViewController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_awaked)
        DisposeCenter::sharedCenter().disposeRef(&m_layoutManager);
}
