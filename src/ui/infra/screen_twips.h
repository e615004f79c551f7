#pragma once
// The primary screen's size in twips (15 per pixel), the bounds Get_Form_Pos keeps windows in.
#include "infra/form_pos.h"

namespace runora {

ScreenTwips primary_screen_twips();

}  // namespace runora
