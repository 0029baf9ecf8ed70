// mriview: the stand-in PC-98 with the viewer on it, in a window or headless.
#include "viewer/Main.h"

#include <csignal>
#include <exception>
#include <iostream>

#include "frontend/common/DataFolder.h"
#include "frontend/common/Options.h"
#include "frontend/headless/Headless.h"
#ifdef MRIVIEW_HAVE_WINDOW
#include "frontend/window/Window.h"
#endif

int main(int argc, char** argv) {
  // Past a size limit (ulimit -f) a write then fails and is told, instead of killing the run.
  std::signal(SIGXFSZ, SIG_IGN);
  frontend::Options options;
  std::string error;
  if (!frontend::parseOptions(argc, argv, options, error)) {
    std::cerr << "mriview: " << error << "\nTry 'mriview --help'.\n";
    return frontend::kExitHostError;
  }
  if (options.help) {
    std::cout << frontend::usageText();
    return 0;
  }
  if (options.version) {
    std::cout << frontend::versionText();
    return 0;
  }
  try {
    std::cerr << frontend::placeDriveA(options.drives, std::filesystem::current_path(),
                                       frontend::installedSamples());
    std::cerr << frontend::drivesOffTheList(options.drives);
    if (options.headless) return frontend::runHeadless(options, viewer::runViewer);
#ifdef MRIVIEW_HAVE_WINDOW
    return frontend::runWindow(options);
#else
    std::cerr << "mriview: this build has no window; run it with --headless --script FILE\n";
    return frontend::kExitHostError;
#endif
  } catch (const std::exception& e) {
    std::cerr << "mriview: " << e.what() << '\n';
    return frontend::kExitHostError;
  }
}
