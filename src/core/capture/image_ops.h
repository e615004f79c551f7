#pragma once
// Fast whole-frame operations on 24-bit pictures: quarter turn, building a full picture from one
// field of an interlaced frame, and blending. Every operation checks the pictures' sizes itself and
// changes nothing (returning false) when they do not fit; otherwise only the destination changes.
#include <cstdint>

#include "capture/dib_section.h"

namespace runora {

// Turning direction of Rotate90 as the picture is shown.
inline constexpr std::int32_t kRotateClockwise = 0;
inline constexpr std::int32_t kRotateAnticlockwise = 1;

// destination (source height × source width) := source turned by a quarter turn, clockwise for
// direction 0, anticlockwise for 1. The destination must already have the turned size and must not
// be the source.
bool Rotate90(const cDIBSection& source, cDIBSection& destination, std::int32_t direction = kRotateClockwise);

// destination (same size as source) := a full picture from one field of the interlaced source.
// Fields are counted in memory order from the bottom row: field 1 keeps memory rows 0, 2, 4, ...,
// field 2 keeps memory rows 1, 3, 5, ... (for an even height field 2 holds the top line shown).
// The kept rows are copied; every row of the other field becomes the rounded mean of the kept rows
// above and below it, or a copy of its one kept neighbour at the picture's edge. Source and
// destination may be the same picture.
bool deinterlaceFrame2(const cDIBSection& source, cDIBSection& destination, std::int16_t field);

// Blend factors are percentages: 0 keeps the first picture, 100 gives the third.
inline constexpr std::int16_t kBlendFactorMax = 100;
// second := first × (100 − factor) % + third × factor %, rounded, each byte on its own; factors
// outside 0..100 are taken as the nearer end. All three pictures must have the same size; second
// may be the same picture as first or third.
bool ABlend(const cDIBSection& first, cDIBSection& second, const cDIBSection& third, std::int16_t blend_factor);

// The version text of the image operations, at most 63 characters, in a 64-byte buffer.
const char* BlendVersion();

}  // namespace runora
