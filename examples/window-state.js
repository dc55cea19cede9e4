// A snapshot of everything the page can read about the window that frames it.
const STATE_NAMES = ["NORMAL", "MINIMIZED", "MAXIMIZED", "HIDDEN", "FULLSCREEN"];

const snapshot = {
  processes: { ppid: kiv.ppid, singleProcess: kiv.singleProcess },
  windows: {
    main: kiv.mainWindowHandle,
    browser: kiv.browserWindowHandle,
    top: kiv.topWindowHandle,
    widget: kiv.widgetWindowHandle,
    renderer: kiv.rendererWindowHandle,
  },
  state: STATE_NAMES[kiv.formState],
  activated: kiv.formActivation,
  topMost: kiv.topMost,
  enabled: kiv.formEnabled,
  size: kiv.getSize(),
  position: kiv.getPosition(),
  workspace: kiv.getWorkspaceRect(),
  limits: { minWidth: kiv.minWidth, minHeight: kiv.minHeight, maxWidth: kiv.maxWidth, maxHeight: kiv.maxHeight },
  transparency: kiv.transparency === undefined ? "not set" : kiv.transparency,
  maximizedBorderWidth: kiv.getMaximizedAdjustedBorderWidth(),
  aeroGlass: kiv.aeroGlassEnabled,
  applicationDirectory: kiv.applicationDirectoryPath,
  node: "lockedPath" in kiv ? { lockedPath: kiv.lockedPath } : "not offered",
};
console.log(JSON.stringify(snapshot, null, 2));
