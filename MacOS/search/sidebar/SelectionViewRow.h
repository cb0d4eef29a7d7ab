#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

class QMimeData;
class QPainter;
class SelectionViewTable;

namespace store {
class ManagedObject;
}

// One row of the sidebar's table: it draws itself, names the page it stands for and says
// whether and how it is dragged. The base row draws nothing and stands for no page, which
// makes it unselectable.
class SelectionViewRow : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    static constexpr float groupRowHeight = 20.0f;
    static constexpr float itemRowHeight = 16.0f;

    explicit SelectionViewRow(SelectionViewTable* view);
    ~SelectionViewRow() override;

    // Ends the row's observations before it is dropped.
    virtual void dispose() {}
    // Draws into the frame the cell hands over (top-left origin).
    virtual void drawWithFrame(QPainter& painter, const QRectF& frame) const;
    // Redraws the whole table.
    void setNeedsDisplay();
    virtual void doubleClick() {}
    // Writes what a drag of this row carries; false when the row cannot be dragged.
    virtual bool shouldStartDragRowAtIndex(int row, QMimeData& pasteboard) const;

    // The diary object the row stands for; none for a title row.
    virtual store::ManagedObject* modelObject() const { return nullptr; }
    // Rows of the same kind about the same object are equal, so a selection survives a rebuild.
    bool isEqual(const SelectionViewRow* other) const;

    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip) { m_toolTip = toolTip; }
    SelectionViewTable* view() const;
    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    ManagedObjectViewDescriptor::Pointer viewDescriptor() const { return m_viewDescriptor; }
    void setViewDescriptor(ManagedObjectViewDescriptor::Pointer descriptor) { m_viewDescriptor = std::move(descriptor); }
    float height() const { return m_height; }
    void setHeight(float height) { m_height = height; }

    // The system font of the sidebar's small controls, bold when asked.
    static QFont smallControlFont(bool bold);

private:
    float m_height = groupRowHeight;
    ManagedObjectViewDescriptor::Pointer m_viewDescriptor;
    bool m_highlighted = false;
    QPointer<SelectionViewTable> m_view;
    QString m_toolTip;
};

// The title row above each group of items.
class SelectionViewGroupRow : public SelectionViewRow {
    Q_OBJECT
public:
    explicit SelectionViewGroupRow(SelectionViewTable* view);

    void drawWithFrame(QPainter& painter, const QRectF& frame) const override;
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

private:
    QString m_title;
};
