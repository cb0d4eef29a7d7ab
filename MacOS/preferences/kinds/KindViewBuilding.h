#pragma once

#include "MacOS/shell/bars/ButtonBarItem.h"
#include "MacOS/shell/bars/ButtonBarView.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"

#include <QString>
#include <functional>

class QObject;
class QWidget;

// What the views of the element kinds' settings build alike.
namespace kindview {

inline constexpr int margin = 20;
inline constexpr int controlHeight = 22;
inline constexpr int gap = 8;

// The text of the key in the strings table of the showing object's class.
QString text(const QObject* owner, const char* key);

// A small explanation whose height follows its text.
AutoHeightTextField* explanation(QWidget* parent, int left, int top, int width, const QString& text);

// A button of the bar with one of the program's images, running the action while the owner lives.
ButtonBarItem* addBarItem(ButtonBarView* bar, QObject* owner, const char* image, const QString& toolTip, std::function<void()> action);

// Borders on the three sides the lists above them lack, and the width of its buttons.
void finishBar(ButtonBarView* bar);

} // namespace kindview
