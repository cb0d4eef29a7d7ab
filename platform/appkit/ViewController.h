#pragma once

#include "platform/foundation/Disposable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;

namespace appkit {

// A controller that owns one view, made when it is first asked for. Subclasses build their
// view in loadView() and finish it in viewDidLoad(); the view goes with the controller.
class ViewController : public QObject, public foundation::Disposable {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // The view, loaded on first use.
    QWidget* view();
    bool isViewLoaded() const;

    QString title() const;
    void setTitle(const QString& title);

    // The object the controller shows; none at first.
    QVariant representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QVariant& object);

    // The name of the interface the view is built from; classes that build more than one kind
    // of view choose by it in loadView().
    QString nibName() const { return m_nibName; }
    void setNibName(const QString& nibName) { m_nibName = nibName; }

    // Ends what the controller registered; nothing here.
    void dispose() override;

    // The controller whose view this is, or none.
    static ViewController* controllerOwning(const QWidget* view);

Q_SIGNALS:
    void titleChanged(const QString& title);
    void representedObjectChanged();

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
    QString m_nibName;
    QVariant m_representedObject;
};

} // namespace appkit
