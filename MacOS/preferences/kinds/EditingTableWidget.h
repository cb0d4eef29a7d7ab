#pragma once

#include <QTableWidget>

// A table whose cell being edited can be ended from outside, keeping what was typed: views
// that write their list back when their host closes call it first.
class EditingTableWidget : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;

    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    void commitEditing()
    {
        if (state() != QAbstractItemView::EditingState)
            return;
        // The delegate's editor is the one visible child of the viewport while a cell is edited.
        for (QWidget* child : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isHidden()) {
                commitData(child);
                closeEditor(child, QAbstractItemDelegate::NoHint);
                return;
            }
        }
    }
};
