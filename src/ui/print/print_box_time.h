#pragma once
// The frame picture a sheet prints: an upright copy of the frame display's picture, with the
// caption print_BOX_Time draws into it. The frame display itself is never drawn on.
#include <QImage>

#include <string>

namespace runora {

class cDIBSection;

// An upright RGB copy of a bottom-up picture; a null image for an empty one.
QImage upright_copy(const cDIBSection& picture);

// print_BOX_Time: Arial 52 (screen points), yellow, or black for a black-and-white printer; from
// 2 % of the width and 80 % of the height, or higher where the caption would otherwise run off the
// picture's foot. With a dog name only that name; without one the rank, "     Dog:" and the box, and
// under it `box_dog_name`. The name's size is lowered to the Max_Font size for it on a picture
// this size, when that is smaller.
void print_BOX_Time(QImage& picture, int rank, int box, const std::string& dog_name, const std::string& box_dog_name,
                    bool black_and_white);

}  // namespace runora
