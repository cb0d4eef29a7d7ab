#include "NamedRecordRenameSheetController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/NamedRecord.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/controls/AutoWidthTextField.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/password/PasswordSheetParts.h"
#include "platform/appkit/Beep.h"

NamedRecordRenameSheetController::NamedRecordRenameSheetController(NamedRecord* record, const QString& nibName, QObject* parent)
    : SheetViewController(parent)
    , m_record(record)
{
    setNibName(nibName);
}

void NamedRecordRenameSheetController::takeTitle()
{
    // From the kind's own strings table, so only once the kind's part is built.
    setTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Sheet_Title")));
}

QWidget* NamedRecordRenameSheetController::loadView()
{
    using namespace PasswordSheetParts;
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* view = new QWidget;
    view->setObjectName(nibName());
    m_labelTextField = new AutoWidthTextField(view, QRect(margin, margin, sheetWidth - 2 * margin, rowHeight - 6));
    // Longer texts widen the sheet; shorter ones keep its width.
    m_labelTextField->setInitialWidthIsMinimumWidth(true);
    m_labelTextField->setStringValue(text("NameLabel"));
    m_nameTextField = new QLineEdit(view);
    m_nameTextField->setObjectName(QStringLiteral("nameTextField"));
    m_nameTextField->setGeometry(margin, margin + rowHeight, sheetWidth - 2 * margin, rowHeight);
    view->resize(sheetWidth, margin + 2 * rowHeight + rowGap);
    m_labelTextField->setResizeSuperView(true);
    if (m_record)
        m_nameTextField->setText(m_record->name());

    ButtonBar buttons = makeButtonBar(text("Rename"), text("Cancel"), [this] { rename(); }, [this] { cancel(); });
    m_renameButton = buttons.okButton;
    m_cancelButton = buttons.cancelButton;
    m_layoutManager = std::move(buttons.layoutManager);
    setBarView(buttons.bar);
    m_awake = true;
    return view;
}

void NamedRecordRenameSheetController::rename()
{
    const QString name = m_nameTextField ? m_nameTextField->text() : QString();
    store::Context* context = m_record ? m_record->managedObjectContext() : nullptr;
    if (name.isEmpty() || !context) {
        appkit::beep();
        return;
    }
    m_record->setName(name);
    // A failed save keeps the new name on the unsaved record; the user may try again.
    if (!ContextAdditions::save(*context)) {
        appkit::beep();
        return;
    }
    closeSheet(1);
}

void NamedRecordRenameSheetController::cancel()
{
    closeSheet(0);
}

void NamedRecordRenameSheetController::dispose()
{
    if (m_awake) {
        m_awake = false;
        DisposeCenter::sharedCenter().disposeRef(&m_layoutManager);
    }
    SheetViewController::dispose();
}
