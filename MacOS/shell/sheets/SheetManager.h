#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class SheetViewController;
class SheetWindowController;
class QWidget;

// What the caller of a sheet hears when it ended: the very sheet, the return code and the
// caller's context, untouched.
using SheetDidEnd = std::function<void(SheetViewController* sheet, int returnCode, void* contextInfo)>;

// One open sheet of a sheet manager.
class SheetManagerItem {
public:
    std::unique_ptr<SheetWindowController> sheetWindowController;
    QPointer<SheetViewController> sheetViewController;
    QPointer<QWidget> docWindow;
    SheetDidEnd didEnd;
    void* contextInfo = nullptr;
};

// Runs sheets: each sheet view controller is wrapped in a new common frame and begun as a
// document-modal sheet on a window. When it ends, the caller hears of it while the sheet is
// still intact, and then the frame is disposed. One manager per thread, with the stack of that
// thread's open sheets, innermost last; sheets begun on a window that shows a sheet wait for it.
class SheetManager : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    static SheetManager& currentSheetManager();
    ~SheetManager() override;

    // Takes the sheet; without a window, the sheet goes onto the active window.
    void beginSheet(SheetViewController* sheet, QWidget* window, SheetDidEnd didEnd = {}, void* contextInfo = nullptr);

    // The end of a sheet: an item that is not the innermost open one is logged and left alone.
    void sheetWindowDidEnd(SheetManagerItem* item, int returnCode);
    // The sheet's document window was closed or went away: the sheet ends with the code of a
    // stopped run wherever it is on the stack, and its caller hears of it as of any end.
    void documentWindowWentAway(SheetManagerItem* item);

    int openSheetCount() const { return int(m_sheets.size()); }
    // The sheet open on top of the others; none when no sheet is open.
    SheetViewController* innermostSheet() const;
    int waitingSheetCount() const { return int(m_waiting.size()); }

private:
    SheetManager();

    void sheetAttached(SheetManagerItem* item);
    // Tells the caller, then disposes the frame.
    void finish(const std::shared_ptr<SheetManagerItem>& ended, int returnCode);

    QList<std::shared_ptr<SheetManagerItem>> m_sheets;
    QList<std::shared_ptr<SheetManagerItem>> m_waiting;
};
