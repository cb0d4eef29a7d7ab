#pragma once

#include "Core/elementsettings/MusicConfiguration.h"
#include "MacOS/daypage/lists/ListElementViewController.h"

#include <QPointer>

class MusicElement;

// The music table: the delete keys and a context menu that selects the clicked row alone.
class MusicPageTableView : public ElementItemTableView {
    Q_OBJECT
public:
    explicit MusicPageTableView(QWidget* parent = nullptr) : ElementItemTableView(MenuSelection::ClickedRowAlone, parent) {}
};

// How long a song played, in words: hours and minutes, minutes and seconds, or seconds.
class MailPageDurationTableColumnValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const;
};

// The songs of the day that played at least as long as the music setting "minimumSeconds"
// asks; rows are deleted after the store was saved, without undo.
class MusicPageViewController : public ListElementViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit MusicPageViewController(QObject* parent = nullptr);
    ~MusicPageViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    MusicElement* musicElement() const;
    MusicConfiguration* configuration() const { return m_configuration; }
    QWidget* emptyView() const { return m_emptyView; }
    QWidget* dataView() const { return m_scrollView; }
    MusicPageTableView* musicTableView() const { return m_tableView; }

    void deleteSelectedItems();
    void deleteSelectedItemsWithoutWarning();

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool isReusable() const override { return true; }
    void bindElement() override;
    // Songs are never marked.
    QString highlightKey() const override { return QString(); }
    QWidget* chooseVisibleView() const override;

private:
    void applyMinimumDuration();

    QPointer<MusicConfiguration> m_configuration;
    QPointer<MusicPageTableView> m_tableView;
    QPointer<QWidget> m_scrollView;
    QPointer<QWidget> m_emptyView;
    QMetaObject::Connection m_settingObservation;
};
