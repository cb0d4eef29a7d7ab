#pragma once

#include "MacOS/daypage/lists/ListElementViewController.h"
#include "platform/objectstore/Predicate.h"

#include <QPointer>

class NewsElement;
class NewsElementItem;

// The news table: the delete keys and a context menu that selects the clicked row alone.
class NewsElementItemTableView : public ElementItemTableView {
    Q_OBJECT
public:
    explicit NewsElementItemTableView(QWidget* parent = nullptr) : ElementItemTableView(MenuSelection::ClickedRowAlone, parent) {}
};

// Opens an article's address in the web browser; false when it has none, when the address is
// not one the browser may open, or when the desktop cannot open it.
namespace NewsElementItemMacOSURLOpener {
bool openURL(NewsElementItem* item);
}

// A news article's time of day as short time text.
class NewsElementItemTimeValueFormatter {
public:
    QVariant transformedValue(const QVariant& value) const;
};

// The day's news articles that the user kept: opened in the web browser, deleted as one step
// that can be undone.
class NewsElementViewController : public ListElementViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit NewsElementViewController(QObject* parent = nullptr);
    ~NewsElementViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    NewsElement* newsElement() const;
    QWidget* emptyView() const { return m_emptyView; }
    QWidget* dataView() const { return m_dataView; }
    NewsElementItemTableView* newsTableView() const { return m_tableView; }

    // Articles the user deleted stay, marked, and are not listed.
    static store::Predicate filterPredicate();

    void deleteSelectedItems();
    void deleteSelectedItemsWithoutWarning();
    void openURL(const QList<NewsElementItem*>& items);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool isReusable() const override { return true; }
    void bindElement() override;
    QString highlightKey() const override { return QStringLiteral("Item"); }
    QWidget* chooseVisibleView() const override;

private:
    QPointer<NewsElementItemTableView> m_tableView;
    QPointer<QWidget> m_dataView;
    QPointer<QWidget> m_emptyView;
};
