#pragma once
// One picture showing all the generated card art, for checking it by eye.

#include <QImage>
#include <QString>

namespace cardgen {

// The face sheets, the backs (each library back beside a swatch of its
// colour), the build, empty-slot, logo and menu-bar pictures, read from the
// generator's output folder. Throws std::runtime_error if one is missing.
QImage ContactSheet(const QString& artDir);

} // namespace cardgen
