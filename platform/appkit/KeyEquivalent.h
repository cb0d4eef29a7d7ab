#pragma once

#include <QKeySequence>

class QAbstractButton;

namespace appkit {

// The keys that press a button anywhere in its window: Return (with the keypad's Enter) for
// the default button, Escape for the cancel button. An empty sequence removes them.
void setKeyEquivalent(QAbstractButton* button, const QKeySequence& key);
QKeySequence keyEquivalent(const QAbstractButton* button);

} // namespace appkit
