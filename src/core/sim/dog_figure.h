#pragma once
// Proportions of a running greyhound as the simulator draws it. Lengths run backwards from the nose
// in metres; heights are fractions of the dog's drawn height, downwards from the lane's centre.
namespace runora::dog_figure {

inline constexpr double kNoseToRump_m = 1.02;
// Nose to the tip of the tail: the dog has passed the line once this much is beyond it.
inline constexpr double kNoseToTailTip_m = 1.40;

}  // namespace runora::dog_figure
