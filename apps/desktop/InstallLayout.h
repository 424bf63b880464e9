// Where the desktop game finds its content and generated assets: beside the binary in an
// installed tree (<bin>/../share/blockpuzzle), so an install can be moved as a whole; the
// build tree's folders only for the binary that was built there.
#pragma once
#include <string>

struct InstallLayout {
  std::string contentDir;
  std::string assetsDir;
  std::string error;  // set when neither layout is found

  // exeDir: the folder holding the running binary.
  static InstallLayout Find(const std::string& exeDir);
  // The running binary's folder, empty when it cannot be told.
  static std::string ExecutableDir();
};
