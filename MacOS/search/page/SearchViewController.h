#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/daypage/page/Printable.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/appkit/ViewController.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <memory>

class ConfigurationNode;
class ContainerView;
class DayViewController;
class DiaryDatabaseController;
class Search;
class SearchResultViewController;
class SearchViewSplitter;

// What the content area shows for a search: an editing strip at the top (the criteria editor of
// a saved search, the period bar of the toolbar's search), the days found below it and the
// selected one as a day page with the search's hits marked. It prints the day shown and tells
// the main window which day that is; the previous and next day are not offered here. The
// height of the result list outlives the page in the settings.
class SearchViewController : public appkit::ViewController,
                             public DescriptorInitializable,
                             public DisplayingDayPage,
                             public Printable,
                             public LoggingAdditions {
    Q_OBJECT
public:
    static inline const QString configurationKey = QStringLiteral("SearchViewController");
    static inline const QString splitPositionKey = QStringLiteral("SplitPosition");
    static inline const QString dayKey = QStringLiteral("Day");

    Q_INVOKABLE SearchViewController();
    ~SearchViewController() override;

    // From a descriptor whose object is the search; its state may hold the "Day" the period
    // bar counts from.
    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    Search* search() const { return m_search; }
    DiaryDatabaseController* database() const { return m_database; }
    const QDateTime& day() const { return m_day; }

    DayViewController* dayViewController() const;
    SearchResultViewController* searchResultViewController() const;
    appkit::ViewController* editViewController() const { return m_editViewController; }
    ContainerView* titleContainerView() const;
    SearchViewSplitter* splitView() const;

    // DisplayingDayPage.
    Day* currentDay() const override;
    QMetaObject::Connection observeCurrentDay(QObject* receiver, std::function<void()> handler) override;
    bool selectElementOfClass(const store::EntityClass& kind) override;
    std::optional<bool> enableNavigationButtons() const override { return false; }

    // Printable: a result day is shown.
    bool isPrintable() const override { return m_isPrintable; }
    QMetaObject::Connection observeIsPrintable(QObject* receiver, std::function<void()> handler) override;
    bool print() override;

    // Gives the strip and the split view their frames for the view's size.
    void layoutViews();

    void dispose() override;

Q_SIGNALS:
    void currentDayChanged();
    void isPrintableChanged();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void makeEditor();
    void resultSelectionChanged();

    Search* m_search = nullptr;
    DiaryDatabaseController* m_database = nullptr;
    std::unique_ptr<ConfigurationNode> m_configuration;
    QDateTime m_day;
    bool m_isPrintable = false;
    bool m_awaked = false;
    QPointer<DayViewController> m_dayViewController;
    QPointer<SearchResultViewController> m_searchResultViewController;
    QPointer<appkit::ViewController> m_editViewController;
    QPointer<ContainerView> m_titleContainerView;
    QPointer<SearchViewSplitter> m_splitView;
    QPointer<QWidget> m_topContainerView;
    QPointer<QWidget> m_bottomContainerView;
    QMetaObject::Connection m_titleFrameObservation;
};
