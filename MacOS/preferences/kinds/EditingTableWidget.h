#pragma once

#include <QTableWidget>

// A table whose cell being edited can be ended from outside, keeping what was typed: views
// that write their list back when their host closes call it first.
class EditingTableWidget : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;

    void commitEditing()
    {
        if (state() != QAbstractItemView::EditingState)
            return;
        if (QWidget* editor = indexWidget(currentIndex()); editor) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
        for (QWidget* child : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && child->hasFocus()) {
                commitData(child);
                closeEditor(child, QAbstractItemDelegate::NoHint);
                return;
            }
        }
    }
};
