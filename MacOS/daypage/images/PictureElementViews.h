#pragma once

namespace foundation {
class ClassRegistry;
}

// Registers the view controllers of the three picture kinds under their names.
void registerPictureElementViewClasses(foundation::ClassRegistry& registry);
