// The installed game stands on its own: installed into a temporary prefix and moved, it draws
// its first frame from its own data while the source tree's content and the build's assets
// are out of reach; its desktop entry and metainfo pass their validators; and the .deb
// declares what it needs and holds a game that runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/render/ImageIO.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int status = -1;
  std::string output;
};

// Runs a shell command, standard error folded into the output.
Result Shell(const std::string& command) {
  Result r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

bool Readable(const fs::path& p, engine::Image& out) {
  std::vector<std::uint8_t> bytes;
  return engine::image::ReadFile(p.string(), bytes) && engine::image::DecodePng(bytes, out);
}

// A drawn frame, not a cleared one: many shades, and most of it not the background.
void ExpectDrawnFrame(const fs::path& png) {
  engine::Image img;
  ASSERT_TRUE(Readable(png, img)) << png;
  ASSERT_GT(img.width, 100);
  ASSERT_GT(img.height, 100);
  std::set<std::uint32_t> shades;
  const size_t n = size_t(img.width) * size_t(img.height), c = size_t(img.channels);
  for (size_t i = 0; i < n; ++i) {
    const std::uint8_t* px = &img.pixels[i * c];
    shades.insert(std::uint32_t(px[0] >> 3) << 10 | std::uint32_t(px[1 % c] >> 3) << 5 | (px[2 % c] >> 3));
  }
  EXPECT_GT(shades.size(), 200u) << "a blank or flat frame in " << png;
}

// The game started with SDL's offscreen driver for a few frames; `hide` runs first in the
// same shell (a private mount namespace when it mounts anything).
Result StartGame(const fs::path& binary, const fs::path& work, const std::string& hide = "") {
  const std::string game = Quote(binary) + " --seed 1 --frames 20 --profile " + Quote(work / "profile") +
                           " --screenshot " + Quote(work / "first.png");
  if (hide.empty()) return Shell(game);
  return Shell("unshare -rm sh -ec " + Quote(hide + "\nexec " + game));
}

// Mounts empty folders over the source tree's content and the build's assets, and fails
// unless they are really gone.
std::string HideSourceTree() {
  const fs::path content = fs::path(BP_SOURCE_DIR) / "content", assets = BP_ASSETS_DIR;
  return "mount -t tmpfs none " + content.string() + "\nmount -t tmpfs none " + assets.string() + "\n" +
         "test ! -e " + (content / "layout.json").string() + "\ntest ! -e " +
         (assets / "atlas.json").string();
}

bool CanHide() { return Shell("unshare -rm true").status == 0; }

class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() / ("bp-install-" + std::to_string(::getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_);
    const Result r = Shell(std::string(BP_CMAKE) + " --install " + Quote(BP_BUILD_DIR) + " --prefix " +
                           Quote(work_ / "stage"));
    ASSERT_EQ(r.status, 0) << r.output;
    // A moved install must still find its data: nothing in it may name the first prefix.
    fs::rename(work_ / "stage", work_ / "moved");
    prefix_ = work_ / "moved";
  }
  void TearDown() override { fs::remove_all(work_); }

  fs::path work_, prefix_;
};

TEST_F(InstalledGame, HoldsTheGameItsDataAndThemeIcons) {
  EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin/blockpuzzle"));
  for (const auto& f : fs::directory_iterator(fs::path(BP_SOURCE_DIR) / "content"))
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/blockpuzzle/content" / f.path().filename())) << f.path();
  for (const char* f : {"atlas.png", "atlas.json", "font.png", "font.json", "font-LICENSE.txt"})
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/blockpuzzle/assets" / f)) << f;
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    engine::Image icon;
    ASSERT_TRUE(
        Readable(prefix_ / "share/icons/hicolor" / dim / "apps" / (std::string(BP_APP_ID) + ".png"), icon))
        << dim;
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    EXPECT_EQ(icon.channels, 4) << dim << ": the icon's corners should be clear";
  }
}

TEST_F(InstalledGame, DesktopEntryAndMetainfoPassTheirValidators) {
  const fs::path entry = prefix_ / "share/applications" / (std::string(BP_APP_ID) + ".desktop");
  const fs::path meta = prefix_ / "share/metainfo" / (std::string(BP_APP_ID) + ".metainfo.xml");
  Result r = Shell("desktop-file-validate " + Quote(entry));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "") << "desktop-file-validate warns";
  r = Shell("appstreamcli validate --no-net " + Quote(meta));
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(InstalledGame, MovedInstallDrawsItsFirstFrameWithTheSourceTreeHidden) {
  ASSERT_TRUE(CanHide()) << "unshare cannot make a private mount namespace here";
  const Result r = StartGame(prefix_ / "bin/blockpuzzle", work_, HideSourceTree());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("content in " + (prefix_ / "share/blockpuzzle/content").string() + ", assets in " +
                          (prefix_ / "share/blockpuzzle/assets").string()),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("first frame in"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << r.output;
  ExpectDrawnFrame(work_ / "first.png");
}

// A binary copied out of any install must not fall back on the build tree's data.
TEST_F(InstalledGame, BinaryWithoutItsDataSaysWhereItLooked) {
  fs::create_directories(work_ / "loose");
  fs::copy_file(prefix_ / "bin/blockpuzzle", work_ / "loose/blockpuzzle");
  const Result r = StartGame(work_ / "loose/blockpuzzle", work_);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(
      r.output.find("no game data next to the binary (looked in " + (work_ / "share/blockpuzzle").string()),
      std::string::npos)
      << r.output;
  EXPECT_FALSE(fs::exists(work_ / "first.png"));
}

TEST_F(InstalledGame, DebianPackageDeclaresItsDependenciesAndHoldsAGameThatRuns) {
  Result r = Shell("cd " + Quote(BP_BUILD_DIR) + " && " + BP_CPACK + " -G DEB -B " + Quote(work_ / "deb"));
  ASSERT_EQ(r.status, 0) << r.output;
  fs::path deb;
  for (const auto& f : fs::directory_iterator(work_ / "deb"))
    if (f.path().extension() == ".deb") deb = f.path();
  ASSERT_FALSE(deb.empty()) << r.output;

  r = Shell("dpkg-deb -f " + Quote(deb) + " Package Depends");
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* dep : {"libsdl2-2.0-0", "libgles2", "libegl1", "libc6", "libstdc++6"})
    EXPECT_NE(r.output.find(dep), std::string::npos) << dep << " not declared in\n" << r.output;
  r = Shell("dpkg-deb -c " + Quote(deb));
  const std::string id = BP_APP_ID;
  for (const std::string& f : std::vector<std::string>{
           "./usr/bin/blockpuzzle", "./usr/share/blockpuzzle/content/layout.json",
           "./usr/share/blockpuzzle/assets/atlas.png", "./usr/share/applications/" + id + ".desktop",
           "./usr/share/metainfo/" + id + ".metainfo.xml",
           "./usr/share/icons/hicolor/256x256/apps/" + id + ".png"})
    EXPECT_NE(r.output.find(f + "\n"), std::string::npos) << f << " not in the package";

  // The packaged (stripped) game, unpacked anywhere, runs from its own data.
  r = Shell("dpkg-deb -x " + Quote(deb) + " " + Quote(work_ / "root"));
  ASSERT_EQ(r.status, 0) << r.output;
  r = StartGame(work_ / "root/usr/bin/blockpuzzle", work_, CanHide() ? HideSourceTree() : "");
  ASSERT_EQ(r.status, 0) << r.output;
  ExpectDrawnFrame(work_ / "first.png");
}

}  // namespace
