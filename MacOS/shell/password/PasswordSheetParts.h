#pragma once

#include "MacOS/shell/layout/LayoutManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class AutoWidthButton;
class AutoWidthTextField;
class QWidget;

// Pieces the password sheets share.
namespace PasswordSheetParts {

// The geometry of the sheets' rows: a label, then a secure entry.
inline constexpr int sheetWidth = 400;
inline constexpr int margin = 20;
inline constexpr int rowHeight = 22;
inline constexpr int rowGap = 10;
inline constexpr int labelWidth = 150;
inline constexpr int fieldLeft = margin + labelWidth + 10;
inline constexpr int barHeight = 48;

// An entry that shows dots, offers no copying out and keeps no undo history.
QLineEdit* makeSecureField(QWidget* parent, const QRect& frame);

// A label at the left of the row at `top`, sized to its text.
AutoWidthTextField* makeRowLabel(QWidget* parent, int top, const QString& text);

// The frame of the entry of the row at `top`: right of the label, to the margin.
QRect rowFieldFrame(int top);

// A warning in red in the entry's place of the row at `top`, hidden until the entry above is wrong.
QLabel* makeRowNote(QWidget* parent, int top, const QString& text);

// Empties an entry together with its history.
void wipe(QLineEdit* field);

// The bar of a password sheet: the default button at the right answers Return, the cancel
// button ends where the default button begins and answers Escape.
struct ButtonBar {
    QWidget* bar = nullptr;
    AutoWidthButton* okButton = nullptr;
    AutoWidthButton* cancelButton = nullptr;
    std::unique_ptr<LayoutManager> layoutManager;
};
ButtonBar makeButtonBar(const QString& okTitle, const QString& cancelTitle, std::function<void()> ok, std::function<void()> cancel);

} // namespace PasswordSheetParts
