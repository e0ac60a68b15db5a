// Prints how bright the left and the right half of an area of the screen are, each the mean of
// its pixels' red, green and blue (0..255), as "<left> <right>"; a half that was never painted
// shows what lay beneath it, not what the other half shows.
//
//   Eq713kScreenHalves <x> <y> <width> <height>
//
// Exits with 1 when the area cannot be read (no display, or the area is not on the screen).
#include "support/xserver/XServerProbe.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf (stderr, "usage: Eq713kScreenHalves <x> <y> <width> <height>\n");
        return 2;
    }

    const int x = std::atoi (argv[1]), y = std::atoi (argv[2]), width = std::atoi (argv[3]), height = std::atoi (argv[4]);

    const XServerProbe screen;
    const auto pixels = screen.grab (x, y, width, height);

    if (width < 2 || pixels.size() != (size_t) width * (size_t) height)
    {
        std::fprintf (stderr, "Eq713kScreenHalves: the area %d %d %d x %d cannot be read\n", x, y, width, height);
        return 1;
    }

    double sums[2] = {};
    double counts[2] = {};

    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            const auto pixel = pixels[(size_t) row * (size_t) width + (size_t) column];
            const auto half = column < width / 2 ? 0 : 1;
            sums[half] += (double) (((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff)) / 3.0;
            counts[half] += 1.0;
        }
    }

    std::printf ("%.0f %.0f\n", sums[0] / counts[0], sums[1] / counts[1]);
    return 0;
}
