#include "Beep.h"

#include <QApplication>

namespace appkit {

namespace {

std::function<void()>& handler()
{
    static std::function<void()> current;
    return current;
}

} // namespace

void beep()
{
    if (handler())
        handler()();
    else
        QApplication::beep();
}

void setBeepHandler(std::function<void()> replacement)
{
    handler() = std::move(replacement);
}

} // namespace appkit
