#include "PictureEmptyTextField.h"

#include "platform/appkit/DraggingDestination.h"

#include <QDragEnterEvent>
#include <QDropEvent>

namespace {

void answerDrag(QDragMoveEvent* event, Qt::DropAction action)
{
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

} // namespace

PictureEmptyTextField::PictureEmptyTextField(const QString& text, appkit::DraggingDestination* destination, QWidget* parent)
    : QLabel(text, parent)
    , m_destination(destination)
{
    setAcceptDrops(destination != nullptr);
}

void PictureEmptyTextField::dragEnterEvent(QDragEnterEvent* event)
{
    answerDrag(event, m_destination && event->mimeData() ? m_destination->draggingEntered(*event->mimeData()) : Qt::IgnoreAction);
}

void PictureEmptyTextField::dragMoveEvent(QDragMoveEvent* event)
{
    answerDrag(event, m_destination && event->mimeData() ? m_destination->draggingUpdated(*event->mimeData()) : Qt::IgnoreAction);
}

void PictureEmptyTextField::dropEvent(QDropEvent* event)
{
    if (!m_destination || !event->mimeData()) {
        event->ignore();
        return;
    }
    m_destination->performDragOperation(*event->mimeData());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
