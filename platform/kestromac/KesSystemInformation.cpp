#include "KesSystemInformation.h"

bool KesSystemInformation::RunningOnLionOrLater()
{
    return true;
}
