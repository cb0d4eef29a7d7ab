#include "TopicElementItemMenu.h"

#include "NamedRecordRenameSheetController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Topic.h"
#include "Core/model/TopicElementItem.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/SheetManager.h"

namespace {

constexpr qint64 neutralType = 0;
constexpr qint64 positiveType = 1;
constexpr qint64 negativeType = 2;

} // namespace

TopicElementItemMenu::TopicElementItemMenu(TopicElementItem* item, QWidget* view)
    : m_item(item)
    , m_view(view)
{
    const qint64 type = item ? item->type() : neutralType;
    const auto addMark = [this, type](const char* key, qint64 markType, void (TopicElementItemMenu::*action)()) {
        QAction* markAction = addAction(LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)), this, action);
        markAction->setCheckable(true);
        markAction->setChecked(type == markType);
    };
    addMark("positive", positiveType, &TopicElementItemMenu::markAsPositive);
    addMark("neutral", neutralType, &TopicElementItemMenu::markAsNeutral);
    addMark("negative", negativeType, &TopicElementItemMenu::markAsNegative);
    addSeparator();
    addAction(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("rename")), this, &TopicElementItemMenu::rename);
}

void TopicElementItemMenu::mark(qint64 type)
{
    if (m_item)
        m_item->setType(type);
}

void TopicElementItemMenu::markAsPositive()
{
    mark(positiveType);
}

void TopicElementItemMenu::markAsNeutral()
{
    mark(neutralType);
}

void TopicElementItemMenu::markAsNegative()
{
    mark(negativeType);
}

void TopicElementItemMenu::rename()
{
    Topic* topic = m_item ? m_item->topic() : nullptr;
    if (!topic)
        return;
    // The sheet outlives this menu, which goes once it closed; the sheet's end disposes it.
    auto* sheet = new TopicRenameSheetController(topic);
    SheetManager::currentSheetManager().beginSheet(sheet, m_view ? m_view->window() : nullptr,
                                                   [](SheetViewController* ended, int, void*) { DisposeCenter::sharedCenter().dispose(ended); });
}
