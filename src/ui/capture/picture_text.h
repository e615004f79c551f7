#pragma once
// Text written into the pixels of a picture (captions on a frame, the time on a printed box), so
// that it is part of what is shown, copied or printed.
#include <QFont>
#include <QPointF>
#include <QString>

#include "capture/bgr.h"
#include "capture/dib_section.h"

namespace runora {

// Draws `text` with its baseline starting at `baseline` (in upright picture coordinates: y grows
// downwards from the top row as the picture is shown). Does nothing on an empty picture.
void write_text_on_picture(cDIBSection& picture, QPointF baseline, const QString& text, const QFont& font,
                           Bgr colour);

}  // namespace runora
