#pragma once

#include "PictureBrowser.h"
#include "PictureDraggingDestination.h"
#include "PictureKind.h"

#include "MacOS/daypage/lists/ListElementViewController.h"

#include <QPointer>

#include <memory>

class PictureEmptyTextField;

// The common view of the three picture kinds (camera pictures, screen captures, photos): the
// element's thumbnails in a browser in the element's order, the number of pictures as the
// summary line, an empty view while there are none, and the kind's controls for adding
// pictures in the box's title bar. Pictures dropped on the browser or the empty view are
// added to the element.
class PictureElementViewController : public ListElementViewController {
    Q_OBJECT
public:
    static inline const QString indexKey = QStringLiteral("index");

    explicit PictureElementViewController(PictureKind kind, QObject* parent = nullptr);
    ~PictureElementViewController() override;

    PictureKind kind() const { return m_kind; }
    PictureBrowser* imageBrowser() const { return m_imageBrowser; }
    PictureDraggingDestination* draggingDestination() const { return m_draggingDestination.get(); }
    // The order of the browser: the items' positions, ascending.
    QList<store::SortDescriptor> sortDescriptors() const { return {store::SortDescriptor{indexKey}}; }
    // The controls for adding pictures; none for kinds without. They sit in a holder in the
    // box's title bar, so that hiding them never turns them into a window of their own.
    QWidget* addingControls() const { return m_addingControls; }
    bool addingControlsShown() const { return m_addingControls && m_toolbarHolder && m_addingControls->isVisibleTo(m_toolbarHolder); }
    // Whether the element's day is today now.
    bool showsToday() const;

    void currentDayDetectorChangedForDay(CurrentDayDetector& detector, const QDateTime& day) override;
    void dispose() override;

protected:
    // The kind's own: its summary line, its controls for adding (none by default) and whether
    // those show only on today's page.
    virtual std::unique_ptr<SummaryLineValueTransformer> makeSummaryLineTransformer() const = 0;
    virtual QWidget* makeAddingControls() { return nullptr; }
    virtual bool addsOnlyToday() const { return true; }
    // The empty view for the state, by the kind's rules.
    virtual QWidget* emptyView(bool today, bool printing) const;

    QWidget* loadView() override;
    void viewDidLoad() override;
    bool isReusable() const override { return true; }
    void bindElement() override;
    void unbindElement() override;
    QString highlightKey() const override { return {}; }
    QWidget* chooseVisibleView() const override;

    // An empty view that takes drops, with the text of the key.
    PictureEmptyTextField* makeEmptyField(const QString& textKey);
    void updateAddingControls();
    // The title bar's area takes the width of the controls shown.
    void fitToolbar();

private:
    PictureKind m_kind;
    QPointer<PictureBrowser> m_imageBrowser;
    std::unique_ptr<PictureDraggingDestination> m_draggingDestination;
    QPointer<QWidget> m_emptyViewToday;
    QPointer<QWidget> m_emptyViewOther;
    QPointer<QWidget> m_addingControls;
    QPointer<QWidget> m_toolbarHolder;
    QMetaObject::Connection m_reloadConnection;
};
