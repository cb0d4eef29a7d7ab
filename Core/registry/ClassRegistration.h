#pragma once

#include "platform/foundation/ClassRegistry.h"

// Registers a class of the diary library by name when the library is loaded, so that the
// classes named in its resource tables are found in every program that links it.
#define LORVENDALE_REGISTER_CLASS(Class)                                                          \
    namespace {                                                                                    \
    [[maybe_unused]] const bool Class##IsRegistered =                                              \
        (foundation::ClassRegistry::shared().registerClass<Class>(), true);                        \
    }
