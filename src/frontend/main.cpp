// mriview: the stand-in PC-98 with the viewer on it, in a window or headless.
#include "viewer/Main.h"

#include <exception>
#include <iostream>

#include "host/Headless.h"
#include "host/Options.h"
#ifdef MRIVIEW_HAVE_WINDOW
#include "host/Window.h"
#endif

int main(int argc, char** argv) {
  host::Options options;
  std::string error;
  if (!host::parseOptions(argc, argv, options, error)) {
    std::cerr << "mriview: " << error << "\nTry 'mriview --help'.\n";
    return host::kExitHostError;
  }
  if (options.help) {
    std::cout << host::usageText();
    return 0;
  }
  if (options.version) {
    std::cout << host::versionText();
    return 0;
  }
  try {
    if (options.headless) return host::runHeadless(options, viewer::runViewer);
#ifdef MRIVIEW_HAVE_WINDOW
    return host::runWindow(options);
#else
    std::cerr << "mriview: this build has no window; run it with --headless --script FILE\n";
    return host::kExitHostError;
#endif
  } catch (const std::exception& e) {
    std::cerr << "mriview: " << e.what() << '\n';
    return host::kExitHostError;
  }
}
