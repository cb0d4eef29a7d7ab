#include "SheetManager.h"

#include "SheetViewController.h"
#include "SheetWindowController.h"

#include "MacOS/shell/dispose/DisposeCenter.h"

#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/Exception.h"

#include <QApplication>
#include <QThread>

namespace {

thread_local QPointer<SheetManager> currentManager;
thread_local std::unique_ptr<SheetManager> workerThreadManager;

} // namespace

SheetManager::SheetManager() = default;

SheetManager::~SheetManager() = default;

SheetManager& SheetManager::currentSheetManager()
{
    if (!currentManager) {
        auto* manager = new SheetManager;
        QCoreApplication* application = QCoreApplication::instance();
        // The main thread's manager goes with the application, before the windows do.
        if (application && QThread::currentThread() == application->thread())
            manager->setParent(application);
        else
            workerThreadManager.reset(manager);
        currentManager = manager;
    }
    return *currentManager;
}

void SheetManager::beginSheet(SheetViewController* sheet, QWidget* window, SheetDidEnd didEnd, void* contextInfo)
{
    if (!sheet)
        return;
    if (!window)
        window = QApplication::activeWindow();
    auto item = std::make_shared<SheetManagerItem>();
    item->sheetWindowController = std::make_unique<SheetWindowController>(sheet);
    item->sheetViewController = sheet;
    item->docWindow = window;
    item->didEnd = std::move(didEnd);
    item->contextInfo = contextInfo;
    m_waiting.append(item);

    appkit::Window* frame = item->sheetWindowController->window();
    SheetManagerItem* raw = item.get();
    QPointer<SheetManager> self(this);
    appkit::beginSheet(
        frame, window,
        [self, raw](int returnCode, appkit::SheetEnd why) {
            if (!self)
                return;
            if (why == appkit::SheetEnd::DocumentWindowGone)
                self->documentWindowWentAway(raw);
            else
                self->sheetWindowDidEnd(raw, returnCode);
        },
        [self, raw] {
            if (self)
                self->sheetAttached(raw);
        });
}

// A sheet is open from the moment it is shown, so that the stack holds sheets in the order
// they came onto the screen.
void SheetManager::sheetAttached(SheetManagerItem* item)
{
    const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(), [item](const auto& held) { return held.get() == item; });
    if (waiting == m_waiting.end())
        return;
    m_sheets.append(*waiting);
    m_waiting.erase(waiting);
}

void SheetManager::sheetWindowDidEnd(SheetManagerItem* item, int returnCode)
{
    if (m_sheets.isEmpty() || m_sheets.last().get() != item) {
        error(QStringLiteral("invalid item"));
        return;
    }
    finish(m_sheets.takeLast(), returnCode);
}

void SheetManager::documentWindowWentAway(SheetManagerItem* item)
{
    const auto held = [item](const std::shared_ptr<SheetManagerItem>& candidate) { return candidate.get() == item; };
    for (QList<std::shared_ptr<SheetManagerItem>>* list : {&m_sheets, &m_waiting}) {
        const auto found = std::find_if(list->begin(), list->end(), held);
        if (found != list->end()) {
            const std::shared_ptr<SheetManagerItem> ended = *found;
            list->erase(found);
            finish(ended, appkit::ModalResponseStop);
            return;
        }
    }
}

void SheetManager::finish(const std::shared_ptr<SheetManagerItem>& ended, int returnCode)
{
    if (ended->didEnd) {
        try {
            ended->didEnd(ended->sheetViewController, returnCode, ended->contextInfo);
        } catch (const foundation::Exception& exception) {
            error(QStringLiteral("exception: %@"), exception.description());
        }
    }

    DisposeCenter::sharedCenter().disposeLater(ended->sheetWindowController.release());
}

SheetViewController* SheetManager::innermostSheet() const
{
    return m_sheets.isEmpty() ? nullptr : m_sheets.last()->sheetViewController.data();
}
