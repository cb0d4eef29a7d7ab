#pragma once

#include <functional>

class QWidget;

namespace appkit {

class Window;

// The return code of a sheet that was stopped rather than ended with a code of its own.
inline constexpr int ModalResponseStop = -1000;

// Why a sheet ended: by its own end, or because its document window was closed or went
// away (the code is then ModalResponseStop).
enum class SheetEnd { Ended, DocumentWindowGone };

using SheetDidEnd = std::function<void(int returnCode, SheetEnd why)>;

// Runs the window as a document-modal sheet on the document window: it blocks that window
// until it ends. A window that already shows a sheet gets the new one when the current one
// has ended, so sheets on one window come one after the other. Without a document window the
// sheet is shown on its own. didAttach runs when the sheet is shown. A document window that
// is closed or destroyed ends each of its sheets, shown or waiting, with ModalResponseStop.
void beginSheet(Window* sheet, QWidget* documentWindow, SheetDidEnd didEnd = {}, std::function<void()> didAttach = {});

// Ends the sheet's run: the sheet is ordered out, its end call-back runs with the code, and the
// next sheet waiting for the document window is shown. A window that runs no sheet: nothing.
// Closing a running sheet's window ends it with ModalResponseStop.
void endSheet(Window* sheet, int returnCode);

// The sheet shown on the document window, or none.
Window* attachedSheet(const QWidget* documentWindow);
// True while the sheet is shown or waits for its turn.
bool isSheetRunning(const Window* sheet);

} // namespace appkit
