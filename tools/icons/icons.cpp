// sundral-icons SVG OUT_DIR SIZE...: rasterises the application icon at each size into
// OUT_DIR/<size>x<size>/apps/<name>.png (the hicolor theme's layout), for the desktop install.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

// Draws one SVG at each size named on the command line and saves a PNG per size, opening the
// source again for each. A size that fails is reported and counted while the rest go on, and any
// failure makes the exit status 1.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: sundral-icons SVG OUT_DIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path svg = argv[1], out = argv[2];
    if (IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "sundral-icons: %s\n", IMG_GetError());
        return 1;
    }
    int failures = 0;
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
        // atoi gives 0 for text that is not a number, which leaves the picture null and counts as
        // a failure below.
        SDL_Surface* picture = rw && size > 0 ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
        if (rw) SDL_RWclose(rw);
        const std::filesystem::path folder = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        // The error_code form does not throw; a folder that could not be made shows up as a failed
        // save.
        std::filesystem::create_directories(folder, ec);
        const std::filesystem::path png = folder / (svg.stem().string() + ".png");
        if (!picture || IMG_SavePNG(picture, png.c_str()) != 0) {
            std::fprintf(stderr, "sundral-icons: %s at %s px: %s\n", svg.c_str(), argv[i], IMG_GetError());
            ++failures;
        }
        if (picture) SDL_FreeSurface(picture);
    }
    IMG_Quit();
    return failures == 0 ? 0 : 1;
}
