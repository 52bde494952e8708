// artcheck: rasterises SVG sprites through SDL2_image (the game's own loader) onto a contact
// sheet PNG, to look at the art as the game will draw it. Not part of the build; compile with
//   g++ -std=c++20 tools/artcheck/artcheck.cpp $(pkg-config --cflags --libs sdl2 SDL2_image) -o /tmp/artcheck
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Collects image files from the command line, draws each one scaled into a square cell of a grid,
// and saves the grid as one PNG. main reads all arguments into Options before it creates the
// sheet, because the sheet's size depends on the file count. For each file FillCell paints the
// backdrop, CoveredShare measures the loaded picture, and the picture is then blended over the
// backdrop. A file that does not load is counted and the loop goes on, so one bad file does not
// stop the sheet.
struct Options {
    std::string out = "/tmp/artcheck.png";
    int cell = 128;
    int columns = 8;
    std::vector<std::filesystem::path> files;
};

void Usage() {
    std::fprintf(stderr, "usage: artcheck [-o sheet.png] [-c cell_px] [-n columns] FILE_OR_DIR...\n");
}

// Checkerboard cell background so transparent parts show as such.
void FillCell(SDL_Surface* sheet, int x, int y, int cell) {
    const int tile = 16;
    for (int ty = 0; ty < cell; ty += tile)
        for (int tx = 0; tx < cell; tx += tile) {
            const bool dark = ((tx / tile) + (ty / tile)) % 2 == 0;
            // The last tile is cut at the cell's edge: with a 40 px cell the third starts at 32
            // and is 8 wide, so nothing spills into the padding.
            SDL_Rect r{x + tx, y + ty, std::min(tile, cell - tx), std::min(tile, cell - ty)};
            SDL_FillRect(sheet, &r, dark ? SDL_MapRGB(sheet->format, 40, 36, 48) : SDL_MapRGB(sheet->format, 64, 60, 72));
        }
}

// Share of pixels with any opacity; an SVG that draws nothing is a broken one.
double CoveredShare(SDL_Surface* s) {
    // The conversion fixes the byte order in memory as R, G, B, A, which is why alpha can be read
    // at 4 * x + 3 below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return 0.0;
    long covered = 0;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        // Alpha of 8 or less out of 255 counts as empty.
        for (int x = 0; x < rgba->w; ++x) covered += row[4 * x + 3] > 8 ? 1 : 0;
    }
    const double share = static_cast<double>(covered) / (static_cast<double>(rgba->w) * rgba->h);
    SDL_FreeSurface(rgba);
    return share;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) opt.out = argv[++i];
        else if (a == "-c" && i + 1 < argc) opt.cell = std::max(16, std::atoi(argv[++i]));
        else if (a == "-n" && i + 1 < argc) opt.columns = std::max(1, std::atoi(argv[++i]));
        else if (std::filesystem::is_directory(a)) {
            std::vector<std::filesystem::path> found;
            for (const auto& e : std::filesystem::recursive_directory_iterator(a))
                if (e.path().extension() == ".svg") found.push_back(e.path());
            // Directory iteration has no fixed order; sorting keeps the cell numbers the same from
            // run to run.
            std::sort(found.begin(), found.end());
            opt.files.insert(opt.files.end(), found.begin(), found.end());
        } else opt.files.emplace_back(a);
    }
    if (opt.files.empty()) {
        Usage();
        return 1;
    }

    const int n = static_cast<int>(opt.files.size());
    const int cols = std::min(opt.columns, n);
    // Rounds up: 9 files in 8 columns give (9 + 7) / 8 = 2 rows. The empty check above keeps cols
    // at 1 or more.
    const int rows = (n + cols - 1) / cols;
    const int pad = 6;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, cols * (opt.cell + pad) + pad,
                                                        rows * (opt.cell + pad) + pad, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 16, 12, 20));

    int failures = 0;
    for (int i = 0; i < n; ++i) {
        const int x = pad + (i % cols) * (opt.cell + pad);
        const int y = pad + (i / cols) * (opt.cell + pad);
        FillCell(sheet, x, y, opt.cell);
        SDL_RWops* rw = SDL_RWFromFile(opt.files[i].c_str(), "rb");
        SDL_Surface* img = rw ? IMG_LoadSizedSVG_RW(rw, opt.cell, opt.cell) : nullptr;
        // The SVG loader leaves the stream open, so it is closed here whether or not loading
        // worked.
        if (rw) SDL_RWclose(rw);
        if (!img) {
            std::printf("FAIL %s: %s\n", opt.files[i].c_str(), IMG_GetError());
            ++failures;
            continue;
        }
        const double share = CoveredShare(img);
        std::printf("%3d %-48s %4dx%-4d covered %5.1f%%%s\n", i, opt.files[i].filename().c_str(), img->w,
                    img->h, 100.0 * share, share < 0.01 ? "  <- draws almost nothing" : "");
        // Scaling keeps the aspect ratio, so a picture may be smaller than its cell: one of 128x64
        // in a 128 px cell is moved down by 32.
        SDL_Rect dst{x + (opt.cell - img->w) / 2, y + (opt.cell - img->h) / 2, img->w, img->h};
        SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(img, nullptr, sheet, &dst);
        SDL_FreeSurface(img);
    }
    if (IMG_SavePNG(sheet, opt.out.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", opt.out.c_str(), IMG_GetError());
        return 1;
    }
    std::printf("%d files, %d failed, sheet %s\n", n, failures, opt.out.c_str());
    SDL_FreeSurface(sheet);
    // 2 means the sheet was written but some files failed to load; 1 is kept for usage and save
    // errors.
    return failures == 0 ? 0 : 2;
}
