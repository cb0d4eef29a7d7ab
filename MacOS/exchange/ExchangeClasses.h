#pragma once

namespace foundation {
class ClassRegistry;
}

// Registers the classes of the archive exchange that tables and errors name: each kind's
// exporter and importer, and the handlers of import errors. Both programs call it before the
// element-kind registry is first read.
void registerExchangeClasses(foundation::ClassRegistry& registry);
