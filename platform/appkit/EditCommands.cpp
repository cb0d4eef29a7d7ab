#include "EditCommands.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <optional>

namespace appkit {
namespace {

const char* slotName(EditCommand command)
{
    switch (command) {
    case EditCommand::Cut:
        return "cut";
    case EditCommand::Copy:
        return "copy";
    case EditCommand::Paste:
        return "paste";
    case EditCommand::SelectAll:
        return "selectAll";
    }
    return "";
}

bool offers(const QWidget* field, EditCommand command)
{
    const QByteArray signature = QByteArray(slotName(command)) + "()";
    return field->metaObject()->indexOfMethod(signature.constData()) >= 0;
}

// Nothing when the field cannot tell.
std::optional<bool> hasSelection(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->hasSelectedText();
    if (const auto* text = qobject_cast<const QTextEdit*>(field))
        return text->textCursor().hasSelection();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return plain->textCursor().hasSelection();
    return std::nullopt;
}

bool isReadOnly(const QWidget* field)
{
    return field->property("readOnly").toBool();
}

} // namespace

bool canPerform(const QWidget* field, EditCommand command)
{
    if (!field || !field->isEnabled() || !offers(field, command))
        return false;
    switch (command) {
    case EditCommand::Cut:
        return !isReadOnly(field) && hasSelection(field).value_or(true);
    case EditCommand::Copy:
        return hasSelection(field).value_or(true);
    case EditCommand::Paste:
        return !isReadOnly(field);
    case EditCommand::SelectAll:
        return true;
    }
    return false;
}

bool perform(QWidget* field, EditCommand command)
{
    if (!canPerform(field, command))
        return false;
    return QMetaObject::invokeMethod(field, slotName(command));
}

} // namespace appkit
