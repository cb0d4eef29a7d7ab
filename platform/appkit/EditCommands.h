#pragma once

class QWidget;

namespace appkit {

// The commands of an Edit menu, carried out on the field that has the keyboard focus, as the
// field itself does them from its keys: text fields, text views and lists.
enum class EditCommand { Cut, Copy, Paste, SelectAll };

// Whether the field can carry the command out now: it offers it, is editable where the
// command changes it, and has a selection where the command takes one.
bool canPerform(const QWidget* field, EditCommand command);
// False when it cannot.
bool perform(QWidget* field, EditCommand command);

} // namespace appkit
