#include "KindViewBuilding.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/bars/ButtonBarItem.h"
#include "MacOS/shell/bars/ButtonBarView.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "platform/appkit/Autoresizing.h"

namespace kindview {

QString text(const QObject* owner, const char* key)
{
    return LocalizationAdditions::localizedStringForKey(owner, QString::fromLatin1(key));
}

AutoHeightTextField* explanation(QWidget* parent, int left, int top, int width, const QString& text)
{
    auto* field = new AutoHeightTextField(parent, QRect(left, top, width, 17));
    appkit::setAutoresizingMask(field, appkit::Autoresizing::FlexibleBottomMargin);
    QFont small = field->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    field->setFont(small);
    field->setStringValue(text);
    return field;
}

ButtonBarItem* addBarItem(ButtonBarView* bar, QObject* owner, const char* image, const QString& toolTip, std::function<void()> action)
{
    auto* item = new ButtonBarItem;
    item->setImage(QImage(QStringLiteral(":/images/") + QString::fromLatin1(image) + QStringLiteral(".png")));
    item->setToolTip(toolTip);
    item->setTarget(owner);
    item->setAction(std::move(action));
    bar->addButton(item);
    return item;
}

void finishBar(ButtonBarView* bar)
{
    bar->setDrawLeftBorder(true);
    bar->setDrawRightBorder(true);
    bar->setDrawBottomBorder(true);
    bar->setAutoWidth(true);
}

} // namespace kindview
