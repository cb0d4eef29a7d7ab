#include "PasswordSheetParts.h"

#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/controls/AutoWidthTextField.h"
#include "MacOS/shell/layout/LayoutConstrain.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/KeyEquivalent.h"

#include <QSignalBlocker>

namespace PasswordSheetParts {

QLineEdit* makeSecureField(QWidget* parent, const QRect& frame)
{
    auto* field = new QLineEdit(parent);
    field->setGeometry(frame);
    field->setEchoMode(QLineEdit::Password);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Every edit starts a new history, so that undo can never bring typed text back.
    QObject::connect(field, &QLineEdit::textEdited, field, [field] {
        const int cursor = field->cursorPosition();
        const QSignalBlocker blocker(field);
        field->setText(field->text());
        field->setCursorPosition(cursor);
    });
    return field;
}

AutoWidthTextField* makeRowLabel(QWidget* parent, int top, const QString& text)
{
    const QRect frame(margin, top + 3, labelWidth, rowHeight - 6);
    auto* label = new AutoWidthTextField(parent, frame);
    // Right-aligned, it keeps its right edge at the entry; its first measurement (without a
    // text, still left-aligned) is undone first.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    appkit::setFrame(label, frame);
    label->setStringValue(text);
    return label;
}

QRect rowFieldFrame(int top)
{
    return QRect(fieldLeft, top, sheetWidth - margin - fieldLeft, rowHeight);
}

QLabel* makeRowNote(QWidget* parent, int top, const QString& text)
{
    auto* note = new QLabel(text, parent);
    note->setGeometry(rowFieldFrame(top));
    note->setStyleSheet(QStringLiteral("color: #b00000;"));
    note->hide();
    return note;
}

void wipe(QLineEdit* field)
{
    if (!field)
        return;
    // Setting the text starts a new history, so nothing typed can be brought back.
    field->setText(QString());
}

ButtonBar makeButtonBar(const QString& okTitle, const QString& cancelTitle, std::function<void()> ok, std::function<void()> cancel)
{
    ButtonBar parts;
    parts.bar = new QWidget;
    parts.bar->resize(sheetWidth, barHeight);
    // Both keep their right edges when their titles make them wider.
    parts.okButton = new AutoWidthButton(parts.bar, QRect(sheetWidth - margin - 84, 10, 84, 28));
    appkit::setAutoresizingMask(parts.okButton, appkit::Autoresizing::FlexibleLeftMargin);
    parts.okButton->setTitle(okTitle);
    parts.okButton->setDefault(true);
    appkit::setKeyEquivalent(parts.okButton, QKeySequence(Qt::Key_Return));
    parts.cancelButton = new AutoWidthButton(parts.bar, QRect(sheetWidth - margin - 84 - 84, 10, 84, 28));
    appkit::setAutoresizingMask(parts.cancelButton, appkit::Autoresizing::FlexibleLeftMargin);
    parts.cancelButton->setTitle(cancelTitle);
    appkit::setKeyEquivalent(parts.cancelButton, QKeySequence(Qt::Key_Escape));
    appkit::setAutoresizesSubviews(parts.bar, true);
    QObject::connect(parts.okButton, &QPushButton::clicked, parts.bar, std::move(ok));
    QObject::connect(parts.cancelButton, &QPushButton::clicked, parts.bar, std::move(cancel));

    // The cancel button's right edge stays at the default button's left edge, whatever widths
    // their titles give them.
    parts.layoutManager = std::make_unique<LayoutManager>();
    parts.layoutManager->addConstrain(LayoutConstrain::constrain(parts.cancelButton, 2, parts.okButton, 0));
    return parts;
}

} // namespace PasswordSheetParts
