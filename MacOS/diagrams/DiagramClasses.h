#pragma once

namespace foundation {
class ClassRegistry;
}

// Registers the classes of the diagrams that tables and descriptors name: the diagram page and
// the diagram creators of the element kinds.
void registerDiagramClasses(foundation::ClassRegistry& registry);
