#pragma once
// Smooth noise for shakes and wobbles.
namespace Gameplay {

class Noise {
public:
    // Gradient noise over the plane, about 0..1, 0.5 at whole-number points;
    // neighbouring inputs give neighbouring values.
    static float Perlin(float x, float y);
};

}  // namespace Gameplay
