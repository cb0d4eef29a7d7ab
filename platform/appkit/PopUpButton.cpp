#include "PopUpButton.h"

#include <QPixmap>
#include <QStandardItemModel>

namespace appkit {

namespace {

constexpr int tagRole = Qt::UserRole;

} // namespace

PopUpButton::PopUpButton(QWidget* parent)
    : QComboBox(parent)
{
    // The items' enabled flags live in the standard model that QComboBox makes for itself.
    setModel(new QStandardItemModel(this));
}

void PopUpButton::addItemWithTag(const QString& title, qint64 tag, const QImage& image)
{
    if (image.isNull())
        addItem(title, QVariant(tag));
    else
        addItem(QIcon(QPixmap::fromImage(image)), title, QVariant(tag));
}

qint64 PopUpButton::tagOfItem(int index) const
{
    return itemData(index, tagRole).toLongLong();
}

int PopUpButton::indexOfItemWithTag(qint64 tag) const
{
    return findData(QVariant(tag), tagRole);
}

bool PopUpButton::selectItemWithTag(qint64 tag)
{
    const int index = indexOfItemWithTag(tag);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

std::optional<qint64> PopUpButton::selectedTag() const
{
    const int index = currentIndex();
    if (index < 0)
        return std::nullopt;
    return tagOfItem(index);
}

bool PopUpButton::isItemEnabled(int index) const
{
    const auto* items = qobject_cast<const QStandardItemModel*>(model());
    const QStandardItem* item = items ? items->item(index) : nullptr;
    return item && item->isEnabled();
}

void PopUpButton::setItemEnabled(int index, bool enabled)
{
    auto* items = qobject_cast<QStandardItemModel*>(model());
    if (QStandardItem* item = items ? items->item(index) : nullptr)
        item->setEnabled(enabled);
}

int PopUpButton::firstEnabledIndex() const
{
    for (int index = 0; index < count(); ++index) {
        if (isItemEnabled(index))
            return index;
    }
    return -1;
}

} // namespace appkit
