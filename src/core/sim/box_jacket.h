#pragma once
// The racing jacket of each box, in the starting-box colours: 1 red, 2 blue, 3 white, 4 black,
// 5 orange, 6 white with two black bands (from a quarter to a half and from three quarters to the
// bottom of the jacket).
#include "capture/bgr.h"

namespace runora {

struct BoxJacket {
  Bgr colour;
  bool banded = false;  // box 6: black bands over the white
};

// Box 1 to 6; any other box gets a grey jacket.
constexpr BoxJacket box_jacket(int box) {
  switch (box) {
    case 1: return {{0, 0, 181}};
    case 2: return {{202, 116, 64}};
    case 3: return {{255, 255, 255}};
    case 4: return {{0, 0, 0}};
    case 5: return {{27, 177, 231}};
    case 6: return {{255, 255, 255}, true};
    default: return {{128, 128, 128}};
  }
}

}  // namespace runora
