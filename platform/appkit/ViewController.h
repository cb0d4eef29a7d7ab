#pragma once

#include "platform/foundation/Disposable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace appkit {

// A controller that owns one view, made when it is first asked for. Subclasses build their
// view in loadView() and finish it in viewDidLoad(); the view goes with the controller.
class ViewController : public QObject, public foundation::Disposable {
    Q_OBJECT
public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // The view, loaded on first use.
    QWidget* view();
    bool isViewLoaded() const;

    QString title() const;
    void setTitle(const QString& title);

    // Ends what the controller registered; nothing here.
    void dispose() override;

    // The controller whose view this is, or none.
    static ViewController* controllerOwning(const QWidget* view);

Q_SIGNALS:
    void titleChanged(const QString& title);

protected:
    // Makes the controller the owner of one more view of its own (a bar, a panel): the view goes
    // with the controller and is not deleted when it leaves its superview.
    void adoptView(QWidget* view);

    // Builds the view; a plain empty view unless overridden.
    virtual QWidget* loadView();
    // Called once, right after the view was built.
    virtual void viewDidLoad();

private:
    QPointer<QWidget> m_view;
    QList<QPointer<QWidget>> m_adoptedViews;
    bool m_viewLoaded = false;
    QString m_title;
};

} // namespace appkit
