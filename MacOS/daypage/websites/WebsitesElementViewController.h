#pragma once

#include "WebsitesTableViews.h"

#include "Core/elementsettings/WebsiteConfigurationNode.h"

#include "MacOS/daypage/lists/ListElementViewController.h"

#include <QPointer>

class WebsitesElement;

// The web pages visited on the day, in one of two modes chosen by the websites setting
// "onlyShowHostNames": one row per host with its visits and last visit, or one row per page.
class WebsitesElementViewController : public ListElementViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WebsitesElementViewController(QObject* parent = nullptr);
    ~WebsitesElementViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    WebsitesElement* websitesElement() const;
    WebsiteConfigurationNode* configuration() const { return m_configuration; }

    void enableHostnamesMode();
    void disableHostnamesMode();
    void enableDetailedMode();
    void disableDetailedMode();
    bool isHostnamesModeActive() const { return m_onlyHostNamesModeActive; }
    bool isDetailedModeActive() const { return m_detailedModeActive; }

    ElementItemTableView* tableView() const override;
    WebsiteOnlyHostsTableView* hostsTableView() const { return m_onlyHostnamesTableView; }
    WebsitesElementDetailedTableView* detailedTableView() const { return m_detailedTableView; }
    ElementItemsArrayController* hostsArrayController() const { return m_onlyHostnamesArrayController; }
    QWidget* emptyView() const { return m_emptyView; }
    QWidget* hostsView() const { return m_onlyHostNamesView; }
    QWidget* detailedView() const { return m_detailedView; }

    bool shouldHighlightRow(PageTableView* table, int row) override;

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool isReusable() const override { return true; }
    void bindElement() override;
    void unbindElement() override;
    QString highlightKey() const override { return QStringLiteral("Item"); }
    QWidget* chooseVisibleView() const override;

private:
    void settingChanged(const QString& property);

    QPointer<WebsiteConfigurationNode> m_configuration;
    QPointer<QWidget> m_emptyView;
    bool m_onlyHostNamesModeActive = false;
    QPointer<QWidget> m_onlyHostNamesView;
    QPointer<WebsiteOnlyHostsTableView> m_onlyHostnamesTableView;
    ElementItemsArrayController* m_onlyHostnamesArrayController = nullptr;
    bool m_detailedModeActive = false;
    QPointer<QWidget> m_detailedView;
    QPointer<WebsitesElementDetailedTableView> m_detailedTableView;
    QMetaObject::Connection m_settingObservation;
};
