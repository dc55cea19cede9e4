// kiv-host: --browser-toplevel
// With a top-level browser window, the browser window is the form.
expect(kiv.topWindowHandle, kiv.browserWindowHandle, "the form is the browser window");
expect(kiv.topWindowHandle, host.windows.form, "as the host says");
expect(kiv.mainWindowHandle, host.windows.main, "the main window is still found");
expect(kiv.sizeTo(500, 400, false), { width: 500, height: 400 }, "sizeTo");
kiv.minWidth = 450;
expectMessages([["browser", "FM_SIZE_TO", 0, pair(500, 400)], ["browser", "FM_SET_MIN_WIDTH", 0, 450]],
               "both reach the browser window, which is the form");
expect(kiv.terminate(), true, "terminate");
takeMessages();
expect(host.form().alive, false, "the page's form is gone");
