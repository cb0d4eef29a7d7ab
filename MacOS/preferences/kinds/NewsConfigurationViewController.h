#pragma once

#include "NewsConfigurationItem.h"

#include "MacOS/preferences/configuration/ElementConfigurationViewController.h"
#include "MacOS/shell/bars/ButtonBarItem.h"
#include "MacOS/shell/bars/ButtonBarView.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTableWidget>

// The state of a feed check as its status image: a spinning wheel of ten phases while it runs,
// a sign for a found feed and one for a failed check, nothing without an address.
class NewsConfigurationItemStateValueTransformer {
public:
    static QImage transformedValue(int state);
    static QImage spinningImage(int state);
    static QImage feedOKImage();
    static QImage feedErrorImage();
};

// The feeds the news element reads: one row per feed, each checking its address as it is
// typed. The list goes back to the settings when the view closes, however it closes.
class NewsConfigurationViewController : public ElementConfigurationViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit NewsConfigurationViewController(QObject* parent = nullptr);
    ~NewsConfigurationViewController() override;

    bool initWithConfiguration(ConfigurationNode* configuration, Diary* diary) override;
    bool willClose() override;
    void dispose() override;

    const QList<NewsConfigurationItem*>& items() const { return m_items; }
    // A new empty row, selected, its address being edited.
    void add();
    // Removes the selected row; beeps when none is.
    void remove();
    // Stores every row's entry under "URLs", in list order.
    void writeBack();

    QTableWidget* tableView() const { return m_tableView; }
    ButtonBarItem* addButtonBarItem() const { return m_addButtonBarItem; }
    ButtonBarItem* removeButtonBarItem() const { return m_removeButtonBarItem; }
    QLineEdit* addressField(int row) const;
    QComboBox* feedPopUp(int row) const;
    QLabel* statusLabel(int row) const;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void appendRow(NewsConfigurationItem* item);
    void showItem(NewsConfigurationItem* item);
    int rowOf(const NewsConfigurationItem* item) const;
    void selectionChanged();

    QPointer<ConfigurationNode> m_configuration;
    QList<NewsConfigurationItem*> m_items;
    QPointer<QNetworkAccessManager> m_network;
    QPointer<QTableWidget> m_tableView;
    QPointer<ButtonBarView> m_buttonBar;
    QPointer<ButtonBarItem> m_addButtonBarItem;
    QPointer<ButtonBarItem> m_removeButtonBarItem;
    bool m_awaked = false;
    bool m_disposed = false;
};
