#pragma once

#include "platform/appkit/ViewController.h"

#include <QPointer>

// A view controller whose view, once loaded, fills a placeholder view and follows its size.
class KSViewController : public appkit::ViewController {
    Q_OBJECT
public:
    explicit KSViewController(QObject* parent = nullptr);

    QWidget* superViewContainer() const { return m_superViewContainer; }
    // The placeholder that receives the view; set before the view loads.
    void setSuperViewContainer(QWidget* placeholder);

protected:
    void viewDidLoad() override;

private:
    QPointer<QWidget> m_superViewContainer;
};
