/*
 * Each constant ties a rectangle to its parent by shares of the parent's width and height, 0 being
 * the left or bottom edge and 1 the right or top. Equal min and max on an axis pin it to one line;
 * 0 and 1 make it stretch with the parent.
 */
#pragma once
// Named anchor pairs (min x, min y, max x, max y).
#include "ui/MinMax.h"

namespace Common::RTHelper {

class Anchors {
public:
    static inline const MinMax TopLeft{0, 1, 0, 1};
    static inline const MinMax TopCenter{0.5f, 1, 0.5f, 1};
    static inline const MinMax TopRight{1, 1, 1, 1};
    static inline const MinMax TopStretch{0, 1, 1, 1};
    static inline const MinMax MiddleLeft{0, 0.5f, 0, 0.5f};
    static inline const MinMax TrueCenter{0.5f, 0.5f, 0.5f, 0.5f};
    static inline const MinMax MiddleCenter{0.5f, 0.5f, 0.5f, 0.5f};
    static inline const MinMax MiddleRight{1, 0.5f, 1, 0.5f};
    static inline const MinMax MiddleStretch{0, 0.5f, 1, 0.5f};
    static inline const MinMax BottomLeft{0, 0, 0, 0};
    static inline const MinMax BottomCenter{0.5f, 0, 0.5f, 0};
    static inline const MinMax BottomRight{1, 0, 1, 0};
    static inline const MinMax BottomStretch{0, 0, 1, 0};
    static inline const MinMax StretchLeft{0, 0, 0, 1};
    static inline const MinMax StretchCenter{0.5f, 0, 0.5f, 1};
    static inline const MinMax StretchRight{1, 0, 1, 1};
    static inline const MinMax TrueStretch{0, 0, 1, 1};
    // Equal in value to TrueStretch, as MiddleCenter is to TrueCenter, so comparing values cannot
    // tell them apart.
    static inline const MinMax StretchStretch{0, 0, 1, 1};
};

}  // namespace Common::RTHelper
