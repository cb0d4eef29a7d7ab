#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/ViewController.h"

#include <QImage>
#include <QPointer>

// The view controller of every sheet. Its view is shown in the common sheet frame, its bar view
// (usually the buttons) along the frame's bottom; the frame's title view shows its icon and
// title.
class SheetViewController : public appkit::ViewController, public LoggingAdditions {
    Q_OBJECT
public:
    explicit SheetViewController(QObject* parent = nullptr);

    // Orders the sheet out and ends it with the code of a stopped sheet.
    void closeSheet();
    // Orders the sheet out and ends it with the code.
    void closeSheet(int returnCode);
    void performClose();

    QWidget* barView() const { return m_barView; }
    const QImage& icon() const { return m_icon; }
    void setIcon(const QImage& icon) { m_icon = icon; }

    void dispose() override;

protected:
    // The bar view is the controller's own; set it while the view is built.
    void setBarView(QWidget* barView);

private:
    QPointer<QWidget> m_barView;
    QImage m_icon;
};
