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
void resizeAxis(int& origin, int& length, int oldContainer, int newContainer, bool flexibleLeading, bool flexibleSize, bool flexibleTrailing)
{
    const int delta = newContainer - oldContainer;
    const int count = int(flexibleLeading) + int(flexibleSize) + int(flexibleTrailing);
    if (delta == 0 || count == 0)
        return;
    const double share = double(delta) / count;
    if (flexibleLeading)
        origin = int(std::lround(origin + share));
    if (flexibleSize)
        length = std::max(0, int(std::lround(length + share)));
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
    int x = frame.x();
    int width = frame.width();
    int y = frame.y();
    int height = frame.height();
    resizeAxis(x, width, oldSize.width(), newSize.width(), mask.testFlag(Autoresizing::FlexibleLeftMargin),
        mask.testFlag(Autoresizing::FlexibleWidth), mask.testFlag(Autoresizing::FlexibleRightMargin));
    resizeAxis(y, height, oldSize.height(), newSize.height(), mask.testFlag(Autoresizing::FlexibleTopMargin),
        mask.testFlag(Autoresizing::FlexibleHeight), mask.testFlag(Autoresizing::FlexibleBottomMargin));
    return QRect(x, y, width, height);
}

} // namespace appkit
