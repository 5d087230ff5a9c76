#pragma once
// The Czech names of band types, as the canvas, the band menu and the
// inspector show them.

#include "model/band.h"

#include <QString>

namespace sestava::designer {

QString bandTypeCaption(Band::Type type);

} // namespace sestava::designer
