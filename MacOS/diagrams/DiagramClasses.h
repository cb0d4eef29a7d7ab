#pragma once

namespace foundation {
class ClassRegistry;
}

// Registers the classes of the diagrams that other parts of the program make by name: the
// diagram page, the diagram sheet and the diagram creators of the element kinds.
void registerDiagramClasses(foundation::ClassRegistry& registry);
