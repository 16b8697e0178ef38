#pragma once
// The small painting kit behind the pictures the game draws in code (the
// interface's, the boosters', the wheel's): straight-alpha pixels, shapes
// given by a signed distance in pixels and anti-aliased over one pixel.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Picture.h"

namespace platform::ui::paint {

Color Hex(uint32_t rgb, float alpha = 1);
Color Mix(Color a, Color b, float t);
// A transparent picture.
PicturePtr Blank(int w, int h, const std::string& name);
uint8_t Byte(float f);
// Straight-alpha "over" of one pixel; outside the picture it does nothing.
void Over(Picture& p, int x, int y, Color c);
// Paints a shape given by its signed distance (pixels, negative inside) with
// a colour that may vary over the picture.
void Paint(Picture& p, const std::function<float(Vec2)>& sdf,
           const std::function<Color(Vec2)>& colour);
// `src` over `dst` with its corner at (ox, oy), its alpha scaled by `alpha`.
void Blit(Picture& dst, const Picture& src, int ox, int oy, float alpha = 1);
float Disc(Vec2 p, Vec2 c, float r);
// A capsule from a to b with radius r.
float Segment(Vec2 q, Vec2 a, Vec2 b, float r);
// One glyph of the font file, `fill` of the picture's smaller side, centred
// and moved by `shift`; nothing when the font is missing.
void PutGlyph(Picture& p, const std::string& font, uint32_t cp, float fill, Color c,
              Vec2 shift = Vec2(0));

}  // namespace platform::ui::paint
