#pragma once

namespace foundation {
class ClassRegistry;
}

// Registers the view controllers of every element kind under their names, as the element-kind
// table names them.
void registerElementViewClasses(foundation::ClassRegistry& registry);
