// The desktop install: `cmake --install` of this build tree staged under DESTDIR puts the
// programs, the game's data, the desktop file (valid for desktop-file-validate), the icons and
// the man page under the prefix, and the installed game runs headless from its own data, which
// its data check finds whole.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fixtures/temp_folder.h"

namespace sundral {
namespace {

int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesktopInstall, AStagedInstallHoldsEverythingAndItsGameRunsFromItsOwnPrefix) {
    TempFolder stage;
    const std::filesystem::path root = stage.Path();
    const std::string log = (root / "install.log").string();
    ASSERT_EQ(Shell("DESTDIR='" + root.string() + "' '" + std::string(SUNDRAL_CMAKE) + "' --install '" + SUNDRAL_BUILD_DIR +
                    "' --prefix /usr >'" + log + "' 2>&1"),
              0)
        << Read(log);
    const std::filesystem::path usr = root / "usr";
    for (const char* file : {"bin/sundral", "bin/sundral-sim", "bin/sundral-services", "share/applications/sundral.desktop",
                             "share/icons/hicolor/48x48/apps/sundral-slots.png",
                             "share/icons/hicolor/128x128/apps/sundral-slots.png",
                             "share/icons/hicolor/256x256/apps/sundral-slots.png",
                             "share/icons/hicolor/scalable/apps/sundral-slots.svg", "share/man/man6/sundral.6",
                             "share/sundral-slots/assets/config/plumtide.json",
                             "share/sundral-slots/assets/icons/sundral-slots.svg",
                             "share/sundral-slots/assets/sounds/reel_stop.wav"})
        EXPECT_TRUE(std::filesystem::is_regular_file(usr / file)) << file;

    const std::string desktop = Read(usr / "share/applications/sundral.desktop");
    EXPECT_NE(desktop.find("\nName=Sundral Slots\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nCategories=Game;"), std::string::npos);
    EXPECT_NE(desktop.find("\nIcon=sundral-slots\n"), std::string::npos);
    if (Shell("command -v desktop-file-validate >/dev/null") == 0)
        EXPECT_EQ(Shell("desktop-file-validate '" + (usr / "share/applications/sundral.desktop").string() + "'"), 0);
    else
        ADD_FAILURE() << "desktop-file-validate is missing (scripts/install-deps installs desktop-file-utils)";

    // the installed data is whole, the built sounds with it; the installed game checks its prefix's
    const std::string check = "'" + (usr / "bin/sundral").string() + "' --validate-data >'" +
                              (root / "check.txt").string() + "' 2>&1";
    EXPECT_EQ(Shell(check), 0) << Read(root / "check.txt");

    // the installed game on a data folder of its own; its machine file is made unreadable in the
    // staged data only, so the game's complaint shows it reads its prefix and not this tree
    const std::filesystem::path data = root / "data";
    const std::string run = "'" + (usr / "bin/sundral").string() + "' --headless --scene Plumtide --frames 3 --data-dir '" +
                            data.string() + "' --screenshot '" + (root / "shot.png").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(Shell(run), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "shot.png"));
    EXPECT_EQ(Read(data / "sundral.log").find("SLOT: "), std::string::npos) << "the staged machine file reads well";
    std::ofstream(usr / "share/sundral-slots/assets/config/plumtide.json") << "{ not json";
    ASSERT_EQ(Shell(run), 0);
    EXPECT_NE(Read(data / "sundral.log").find("SLOT: "), std::string::npos) << "the staged data was not the one read";
    EXPECT_EQ(Shell(check), 1);
    const std::string staged = (usr / "share/sundral-slots/assets/config/plumtide.json").generic_string();
    EXPECT_EQ(Read(root / "check.txt").rfind(staged + ":/: is not valid JSON", 0), 0u) << Read(root / "check.txt");
}

}  // namespace
}  // namespace sundral
