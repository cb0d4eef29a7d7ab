#pragma once

#include <QImage>
#include <QString>

// The five faces of the feeling values, from very bad (-2) to very good (2), in colour for the
// chosen one and in grey for the others.
namespace FeelingFaces {

inline constexpr int imageSize = 48;

// "FeelingVeryBad.png" ... "FeelingVeryGood.png", with "Gray" before the extension for grey.
QString imageName(int value, bool active);
// The face of the value; a value out of range gives the normal face.
QImage image(int value, bool active);

} // namespace FeelingFaces
