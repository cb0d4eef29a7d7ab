#pragma once

namespace appkit {
class Layer;
}

namespace benchdiary {

// Every layer of the tree is to draw its content anew at the next frame, as after a change of
// everything shown, so that a frame measures the drawing and not the kept pictures.
void markTreeForDrawing(appkit::Layer& root);

} // namespace benchdiary
