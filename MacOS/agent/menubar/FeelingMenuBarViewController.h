#pragma once

#include "MenuBarViewController.h"

class FeelingValueMatrix;

// The feeling in the status menu: the five faces; a click sends the chosen value, which the
// holder of the diary records for today. Highlighted while no feeling is recorded for today;
// today's recorded value shows as the chosen face.
class FeelingMenuBarViewController : public MenuBarViewController {
    Q_OBJECT
public:
    static inline const QString nibName = QStringLiteral("FeelingMenuBarView");

    Q_INVOKABLE explicit FeelingMenuBarViewController(ElementInfo* elementInfo, QObject* parent = nullptr);
    ~FeelingMenuBarViewController() override;

    FeelingValueMatrix* matrix() const { return m_matrix; }

    void updateHighlight();
    void updateSelectedValue();
    void cellClicked();

    void dispose() override;

protected:
    QWidget* loadView() override;

private:
    void configurationChanged(const QString& property);
    // The day a feeling was last recorded for, when it is today or later.
    bool recordedToday() const;

    bool m_awaked = false;
    FeelingValueMatrix* m_matrix = nullptr;
    QMetaObject::Connection m_configurationObservation;
    QMetaObject::Connection m_dayObservation;
};
