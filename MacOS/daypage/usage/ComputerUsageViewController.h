#pragma once

#include "ComputerUsageElementView.h"

#include "MacOS/daypage/elements/ElementViewController.h"

#include "platform/objectstore/Observation.h"

#include <QPointer>

class ComputerUsageElement;


// The day's computer use on the page, drawn again whenever the day's periods of use change.
class ComputerUsageViewController : public ElementViewController {
    Q_OBJECT
public:
    static inline const QString nibName = QStringLiteral("ComputerUsageView");

    Q_INVOKABLE explicit ComputerUsageViewController(QObject* parent = nullptr);
    ~ComputerUsageViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    ComputerUsageElementView* usageView() const { return m_view; }

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    ComputerUsageElement* m_element = nullptr;
    QPointer<ComputerUsageElementView> m_view;
    bool m_awaked = false;
    store::Observation m_itemsObservation;
};
