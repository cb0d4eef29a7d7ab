#pragma once

#include <QLabel>

namespace appkit {
class DraggingDestination;
}

// The line an empty picture element shows; pictures dropped on it go to the element.
class PictureEmptyTextField : public QLabel {
    Q_OBJECT
public:
    PictureEmptyTextField(const QString& text, appkit::DraggingDestination* destination, QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    appkit::DraggingDestination* m_destination;
};
