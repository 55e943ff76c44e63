#pragma once
// The benchmarks' pictures: a gradient with a ring, encoded as `format`, so each of them decodes
// like a real poster, logo or banner.
#include "test_pictures.h"

namespace benchpictures {

inline QByteArray picture(int width, int height, const QColor &colour, const char *format)
{
    return testpictures::encoded(width, height, colour, format, testpictures::Ring::Drawn, 85);
}

} // namespace benchpictures
