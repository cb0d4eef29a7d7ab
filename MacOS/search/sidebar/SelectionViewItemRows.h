#pragma once

#include "SelectionViewRow.h"

#include "MacOS/shell/sheets/SheetViewController.h"
#include "platform/objectstore/Observation.h"

#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class Bookmark;
class Diagram;
class Search;

// A row that stands for one diagram, search or bookmark of the diary: an icon and a title in
// one line, a page to show, and a drag that carries the row's table index under the kind's
// own type, so that it can only be dropped among the rows of its kind.
class SelectionViewItemRow : public SelectionViewRow {
    Q_OBJECT
public:
    // What the title shows; a placeholder is drawn in grey.
    struct Title {
        QString text;
        bool placeholder = false;
    };

    void dispose() override;
    void drawWithFrame(QPainter& painter, const QRectF& frame) const override;
    bool shouldStartDragRowAtIndex(int row, QMimeData& pasteboard) const override;
    store::ManagedObject* modelObject() const override { return m_object; }
    // The edit sheet the row has open; none when it has none.
    SheetViewController* openSheet() const { return m_sheet; }

    virtual Title title() const = 0;
    // The type a drag of this kind is written under ("DiagramIndex", "SearchIndex", "BookmarkIndex").
    virtual QString pasteBoardType() const = 0;

    // The format of a drag's data for a row kind's type.
    static QString mimeTypeForPasteBoardType(const QString& type);
    // The dragged row's index written under the type; none when the data has no such entry.
    static std::optional<int> draggedRowIndex(const QMimeData& pasteboard, const QString& type);

protected:
    SelectionViewItemRow(SelectionViewTable* view, store::ManagedObject* object);

    virtual QImage icon() const = 0;
    // The square the icon is fitted into.
    virtual double iconBox() const { return 16.0; }
    virtual bool boldWhenHighlighted() const { return true; }
    // Runs the handler after each change of the key of the row's object, until dispose.
    void observeModel(const QString& key, std::function<void()> handler);
    // The title for a name that may be blank: the localized "no name" in its place.
    Title nameOrPlaceholder(const QString& name) const;
    // Begins the row's edit sheet on the table's window, unless one of its sheets is open; the
    // row forgets the sheet when it ends. A missing sheet beeps.
    void beginSheet(std::unique_ptr<SheetViewController> sheet);

private:
    store::ManagedObject* m_object;
    std::vector<store::Observation> m_observations;
    QPointer<SheetViewController> m_sheet;
};

class SelectionViewDiagramRow : public SelectionViewItemRow {
    Q_OBJECT
public:
    static inline const QString pasteBoardTypeName = QStringLiteral("DiagramIndex");

    SelectionViewDiagramRow(SelectionViewTable* view, Diagram* diagram);
    Diagram* diagram() const;

    Title title() const override;
    QString pasteBoardType() const override { return pasteBoardTypeName; }
    void updateIcon();
    // Opens the diagram sheet for the diagram.
    void doubleClick() override;

protected:
    QImage icon() const override { return m_icon; }
    bool boldWhenHighlighted() const override { return false; }

private:
    QImage m_icon;
};

class SelectionViewSearchRow : public SelectionViewItemRow {
    Q_OBJECT
public:
    static inline const QString pasteBoardTypeName = QStringLiteral("SearchIndex");

    SelectionViewSearchRow(SelectionViewTable* view, Search* search);
    Search* search() const;

    Title title() const override;
    QString pasteBoardType() const override { return pasteBoardTypeName; }
    // Opens the rename sheet; a search that is not a predicate search beeps.
    void doubleClick() override;

protected:
    QImage icon() const override;
    double iconBox() const override { return 15.0; }
};

class SelectionViewBookmarkRow : public SelectionViewItemRow {
    Q_OBJECT
public:
    static inline const QString pasteBoardTypeName = QStringLiteral("BookmarkIndex");

    SelectionViewBookmarkRow(SelectionViewTable* view, Bookmark* bookmark);
    Bookmark* bookmark() const;

    // The title, else the date in the long style.
    Title title() const override;
    QString pasteBoardType() const override { return pasteBoardTypeName; }
    // Opens the bookmark sheet.
    void doubleClick() override;

protected:
    QImage icon() const override;
};
