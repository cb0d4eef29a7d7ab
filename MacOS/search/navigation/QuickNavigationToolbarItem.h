#pragma once

#include <QObject>
#include <QPointer>
#include <QToolButton>

// The toolbar item of the quick navigation: a pull-down button whose menu jumps to one element
// kind of the page shown. Its enabled state is the one the quick navigation decides; updating
// the toolbar's items cannot enable it behind that decision.
class QuickNavigationToolbarItem : public QObject {
    Q_OBJECT
public:
    explicit QuickNavigationToolbarItem(QToolButton* view, QObject* parent = nullptr);

    QToolButton* view() const { return m_view; }
    bool reallyEnabled() const { return m_reallyEnabled; }
    void setReallyEnabled(bool enabled);
    // What the toolbar calls to update its item: the decided state, again.
    void validate();

private:
    QPointer<QToolButton> m_view;
    bool m_reallyEnabled = false;
};
