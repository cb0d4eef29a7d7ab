#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The status menu as a small frameless panel beside the status item: the three plain commands
// and, below them, the views of the element kinds, each under a separator and its kind's title.
// The views are only lent: closing the panel gives them back to their controllers.
class StatusItemPanel : public QWidget {
    Q_OBJECT
public:
    explicit StatusItemPanel(QWidget* parent = nullptr);
    ~StatusItemPanel() override;

    QPushButton* openButton() const { return m_openButton; }
    QPushButton* preferencesButton() const { return m_preferencesButton; }
    QPushButton* quitButton() const { return m_quitButton; }

    // Appends one view under its title.
    void addItem(const QString& title, QWidget* view);
    // Takes every view out again.
    void removeItems();
    int itemCount() const { return int(m_items.size()); }

    // Shows the panel beside the rectangle of the status item (the point of the mouse when the
    // tray does not tell where the item is), within the screen.
    void popUp(const QRect& anchor);

Q_SIGNALS:
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Item {
        QPointer<QWidget> separator;
        QPointer<QLabel> title;
        QPointer<QWidget> view;
    };

    QPushButton* addCommand(const QString& key, const QString& name);

    QVBoxLayout* m_layout;
    QPushButton* m_openButton;
    QPushButton* m_preferencesButton;
    QPushButton* m_quitButton;
    QList<Item> m_items;
};
