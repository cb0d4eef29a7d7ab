#include "SelectionViewController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/bars/ButtonBarView.h"

#include <QPainter>

namespace {

// The bar's pictures, drawn at twice their size for sharp edges.
QImage barImage(const std::function<void(QPainter&)>& draw)
{
    QImage image(28, 28, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 70, 70), 3, Qt::SolidLine, Qt::RoundCap));
    draw(painter);
    return image;
}

QImage addCrossImage()
{
    return barImage([](QPainter& painter) {
        painter.drawLine(QPointF(14, 6), QPointF(14, 22));
        painter.drawLine(QPointF(6, 14), QPointF(22, 14));
    });
}

QImage removeCrossImage()
{
    return barImage([](QPainter& painter) { painter.drawLine(QPointF(6, 14), QPointF(22, 14)); });
}

QImage actionImage()
{
    return barImage([](QPainter& painter) {
        painter.drawEllipse(QRectF(7, 7, 14, 14));
        painter.setBrush(QColor(70, 70, 70));
        painter.drawEllipse(QRectF(12, 12, 4, 4));
    });
}

} // namespace

void SelectionViewController::startBottomBarControlling()
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    m_buttonBarView->setDrawLeftBorder(false);
    m_buttonBarView->setDrawRightBorder(false);
    m_buttonBarView->setDrawBottomBorder(false);

    m_addButtonBarItem = new ButtonBarItem(this);
    m_addButtonBarItem->setImage(addCrossImage());
    m_addButtonBarItem->setMenu(m_addMenu);
    m_addButtonBarItem->setToolTip(text("BottomBar_AddButton_ToolTip"));
    m_buttonBarView->addButton(m_addButtonBarItem);

    m_removeButtonBarItem = new ButtonBarItem(this);
    m_removeButtonBarItem->setImage(removeCrossImage());
    m_removeButtonBarItem->setTarget(this);
    m_removeButtonBarItem->setAction([this] { deleteButtonClicked(); });
    m_removeButtonBarItem->setToolTip(text("BottomBar_RemoveButton_ToolTip"));
    m_buttonBarView->addButton(m_removeButtonBarItem);

    m_advancedButtonBarItem = new ButtonBarItem(this);
    m_advancedButtonBarItem->setImage(actionImage());
    m_advancedButtonBarItem->setToolTip(text("BottomBar_AdvancedButton_ToolTip"));
    m_advancedButtonBarItem->setMenu(m_actionMenu);
    m_buttonBarView->addButton(m_advancedButtonBarItem);

    m_bottomBarObservation = connect(this, &SelectionViewController::selectedRowChanged, this, &SelectionViewController::selectedRowChangedForBottomBar);
    selectedRowChangedForBottomBar();
}

void SelectionViewController::stopBottomBarControlling()
{
    disconnect(m_bottomBarObservation);
}

void SelectionViewController::selectedRowChangedForBottomBar()
{
    const bool itemSelected = m_selectedRow != nullptr;
    if (m_addButtonBarItem)
        m_addButtonBarItem->setEnabled(true);
    if (m_removeButtonBarItem)
        m_removeButtonBarItem->setEnabled(itemSelected);
    if (m_advancedButtonBarItem)
        m_advancedButtonBarItem->setEnabled(itemSelected);
}

void SelectionViewController::deleteButtonClicked()
{
    deleteSelectedItem();
}
