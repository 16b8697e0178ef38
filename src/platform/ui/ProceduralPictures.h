#pragma once
// Pictures the interface draws in code: rounded panels and buttons, dots,
// rings, stars, coins. Edges are anti-aliased over one pixel; colours are
// straight alpha over transparent. Each call makes a new picture.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Picture.h"

namespace platform::ui {

class ProceduralPictures {
public:
    // A panel with round corners and an optional border inside its edge.
    static PicturePtr RoundedRect(int width, int height, float radius, Color fill,
                                  float borderWidth = 0, Color border = Color::Clear());
    static PicturePtr Circle(int diameter, Color fill);
    static PicturePtr Ring(int diameter, float thickness, Color color);
    // A star pointing up; innerRatio is the inner radius over the outer.
    static PicturePtr Star(int size, int points, float innerRatio, Color fill);
    // A coin: a face with a rim and an inner ring.
    static PicturePtr Coin(int diameter, Color face, Color rim);
    // A filled polygon (pixel coordinates, y up, any winding).
    static PicturePtr Polygon(int width, int height, const std::vector<Vec2>& points, Color fill);

    // Any shape given by its signed distance in pixels (negative inside) at
    // pixel centres, y up from the bottom row.
    static PicturePtr FromDistance(int width, int height, const std::function<float(Vec2)>& sdf,
                                   Color fill, const std::string& name = "shape");

    // Distance helpers, usable to compose new shapes.
    static float RoundedBoxDistance(Vec2 p, Vec2 centre, Vec2 halfSize, float radius);
    static float PolygonDistance(Vec2 p, const std::vector<Vec2>& points);
};

}  // namespace platform::ui
