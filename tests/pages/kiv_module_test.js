// kiv-host: --kiv-module
// The main window has a class of its own; the library finds it through the
// browser window inside it.
expect(kiv.mainWindowHandle, host.windows.main, "the main window is found by its browser window");
expect(kiv.topWindowHandle, host.windows.main, "and it is the form");
expect(kiv.getSize(), { width: 800, height: 600 }, "form messages reach it");
