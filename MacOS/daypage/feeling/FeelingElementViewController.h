#pragma once

#include "FeelingElementMatrix.h"

#include "MacOS/daypage/elements/ElementViewController.h"

#include "Core/dates/DiaryClock.h"
#include "platform/objectstore/Observation.h"

#include <QPointer>

class ElementConfigurationNode;
class FeelingElement;


// The day's feeling on the page: five faces from very bad to very good, of which the user picks
// one; clicking the chosen face again clears it. On today's page each choice is also noted in the
// feeling settings, which the agent's feeling menu watches.
class FeelingElementViewController : public ElementViewController {
    Q_OBJECT
public:
    static inline const QString nibName = QStringLiteral("FeelingElementView");
    static inline const QString lastSpecifyDateKey = QStringLiteral("LastSpecifyDate");
    static inline const QString lastSpecifyValueKey = QStringLiteral("LastSpecifyValue");

    Q_INVOKABLE explicit FeelingElementViewController(QObject* parent = nullptr);
    ~FeelingElementViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    FeelingElementMatrix* matrix() const { return m_matrix; }

    void cellClicked(int tag);
    void deselectValue();

    // Search hits are not shown in this box.
    void highlight(const SearchHighlight::List&) override {}

    // For tests: the clock that says which day is today.
    void setClock(DiaryClock clock) { m_clock = std::move(clock); }

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    bool showsToday() const;
    void noteValueForToday(const QVariant& date, const QVariant& value);
    void valueDidChange();

    FeelingElement* m_feelingElement = nullptr;
    QPointer<FeelingElementMatrix> m_matrix;
    bool m_awaked = false;
    QPointer<ElementConfigurationNode> m_configuration;
    store::Observation m_valueObservation;
    DiaryClock m_clock;
};
