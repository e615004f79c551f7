#pragma once
// Paint_box: the colour picture of a starting box (its jacket colour with the box number on it),
// shown by the results rows, the event editor and the competitors window.
#include <QImage>
#include <QSize>

class QLabel;

namespace runora {

// The picture of box 1 to 6 at the given size; any other box gives a cleared (transparent) picture.
QImage box_picture(int box, QSize size);

// Draws box_picture into the label at the label's size and keeps it as the label's picture.
void Paint_box(QLabel* picture, int box);

}  // namespace runora
