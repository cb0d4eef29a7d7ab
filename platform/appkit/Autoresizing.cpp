#include "Autoresizing.h"

#include "FrameWatcher.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace appkit {
namespace {

const char* const maskProperty = "appkit_autoresizingMask";
const char* const driverName = "appkit_AutoresizingDriver";

// One axis: leading margin, size, trailing margin. The change is split evenly among the
// flexible parts.
void resizeAxis(double& origin, double& length, double oldContainer, double newContainer, bool flexibleLeading, bool flexibleSize,
    bool flexibleTrailing)
{
    const double delta = newContainer - oldContainer;
    const int count = int(flexibleLeading) + int(flexibleSize) + int(flexibleTrailing);
    if (delta == 0 || count == 0)
        return;
    const double share = delta / count;
    if (flexibleLeading)
        origin += share;
    if (flexibleSize)
        length = std::max(0.0, length + share);
}

class AutoresizingDriver : public QObject {
public:
    explicit AutoresizingDriver(QWidget* view)
        : QObject(view)
    {
        setObjectName(QLatin1String(driverName));
        connect(FrameWatcher::of(view), &FrameWatcher::frameChanged, this, &AutoresizingDriver::resizeSubviews);
    }

private:
    void resizeSubviews(QWidget* view, const QRect& oldFrame)
    {
        if (oldFrame.size() == view->size())
            return;
        const QList<QWidget*> subviews = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* subview : subviews) {
            if (subview->isWindow())
                continue;
            setFrame(subview, autoresizedFrame(subview->geometry(), autoresizingMask(subview), oldFrame.size(), view->size()));
        }
    }
};

} // namespace

void setAutoresizingMask(QWidget* view, AutoresizingMask mask)
{
    if (view)
        view->setProperty(maskProperty, int(mask));
}

AutoresizingMask autoresizingMask(const QWidget* view)
{
    return view ? AutoresizingMask(view->property(maskProperty).toInt()) : AutoresizingMask();
}

void setAutoresizesSubviews(QWidget* view, bool autoresizes)
{
    if (!view)
        return;
    QObject* driver = view->findChild<QObject*>(QLatin1String(driverName), Qt::FindDirectChildrenOnly);
    if (autoresizes && !driver)
        new AutoresizingDriver(view);
    else if (!autoresizes && driver)
        delete driver;
}

bool autoresizesSubviews(const QWidget* view)
{
    return view && view->findChild<QObject*>(QLatin1String(driverName), Qt::FindDirectChildrenOnly);
}

QRect autoresizedFrame(const QRect& frame, AutoresizingMask mask, const QSize& oldSize, const QSize& newSize)
{
    const QRectF resized = autoresizedFrame(QRectF(frame), mask, QSizeF(oldSize), QSizeF(newSize));
    const auto whole = [](double value) { return int(std::lround(value)); };
    return QRect(whole(resized.x()), whole(resized.y()), std::max(0, whole(resized.width())), std::max(0, whole(resized.height())));
}

QRectF autoresizedFrame(const QRectF& frame, AutoresizingMask mask, const QSizeF& oldSize, const QSizeF& newSize)
{
    double x = frame.x();
    double width = frame.width();
    double y = frame.y();
    double height = frame.height();
    resizeAxis(x, width, oldSize.width(), newSize.width(), mask.testFlag(Autoresizing::FlexibleLeftMargin),
        mask.testFlag(Autoresizing::FlexibleWidth), mask.testFlag(Autoresizing::FlexibleRightMargin));
    resizeAxis(y, height, oldSize.height(), newSize.height(), mask.testFlag(Autoresizing::FlexibleTopMargin),
        mask.testFlag(Autoresizing::FlexibleHeight), mask.testFlag(Autoresizing::FlexibleBottomMargin));
    return QRectF(x, y, width, height);
}

} // namespace appkit
