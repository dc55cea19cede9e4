// Handles, state, activation, flags, focus, the system commands and the
// system menu, from the page to the host and back.
expect([kiv.mainWindowHandle, kiv.browserWindowHandle, kiv.topWindowHandle, kiv.widgetWindowHandle, kiv.rendererWindowHandle],
       [host.windows.main, host.windows.browser, host.windows.main, host.windows.widget, host.windows.renderer],
       "the handles are the host's windows; the form is the main window");
expect([kiv.ppid, kiv.singleProcess], [0, true], "kiv-host runs pages in its own process");
expect(typeof kiv.applicationDirectoryPath, "string", "applicationDirectoryPath");

expect(kiv.formState, kiv.NORMAL, "a new form is normal");
kiv.formState = kiv.MAXIMIZED;
expect(kiv.formState, kiv.MAXIMIZED, "formState = MAXIMIZED");
expect(takeMessages([]).slice(-1), [{ window: "main", message: "WM_SIZE", wParam: 2, lParam: 0, result: 0 }],
       "the posted WM_SIZE with lParam 0 comes after the state changed");
kiv.formState = kiv.FULLSCREEN;
// @ts-expect-error: not a number
kiv.formState = "0";
expect(kiv.formState, kiv.MAXIMIZED, "neither full screen nor a string changes the state");
kiv.formState = kiv.NORMAL;
expect(kiv.formState, kiv.NORMAL, "formState = NORMAL");
takeMessages();

expect(kiv.formActivation, true, "the shown form is active");
expect(kiv.topMost, false, "not top-most");
kiv.topMost = true;
expect(kiv.topMost, true, "topMost = true");
// @ts-expect-error: 1 is no boolean
kiv.topMost = 0;
expect(kiv.topMost, true, "topMost ignores a number");
kiv.topMost = false;
expect(kiv.formEnabled, true, "enabled");
kiv.formEnabled = /** @type {boolean} */ (/** @type {unknown} */ (0));
expect(kiv.formEnabled, false, "formEnabled = 0");
kiv.formEnabled = /** @type {boolean} */ (/** @type {unknown} */ ("yes"));
expect(kiv.formEnabled, true, 'formEnabled = "yes"');
expect(kiv.focusForm(), true, "focusForm");
// Only the disabling reaches the host, as Windows' own WM_CANCELMODE.
expectMessages([["main", "WM_CANCELMODE", 0, 0]], "state, activation, top-most, enabling and focus are Win32's");

expect(kiv.cancelMode(), undefined, "cancelMode");
expectMessages([["main", "WM_CANCELMODE", 0, 0]], "cancelMode");
expect(kiv.setAsParentForm(true), undefined, "setAsParentForm");
// @ts-expect-error: not a boolean
kiv.setAsParentForm("yes");
expectMessages([["browser", "FM_SET_PARENT_FORM", 1, 0]], "setAsParentForm goes to the browser window");
expect(host.form().parentForm, true, "the host keeps the parent-form status");

// The six system commands, each after its flag.
/** @type {Array<["maximize" | "restore" | "minimize" | "move" | "size", number, boolean]>} */
const commands = [
  ["maximize", 0xf030, false],
  ["restore", 0xf120, true],
  ["minimize", 0xf020, false],
  ["restore", 0xf120, false],
  ["move", 0xf010, false],
  ["size", 0xf000, false],
];
for (const [member, command, force] of commands) {
  expect(kiv[member](force), undefined, member);
  expectMessages([["main", "FM_SYSTEM_COMMAND_FLAG", 0, force ? 1 : 0], ["main", "WM_SYSCOMMAND", command, 0]],
                 `${member}(${force})`);
}
expect(kiv.formState, kiv.NORMAL, "back to normal");

// The system menu: shown by the host at the renderer's point on screen.
const position = kiv.getPosition();
takeMessages();
expect(kiv.showSystemMenu(10, 20), 0, "showSystemMenu: nothing was chosen");
expectMessages([["renderer", "FM_TRACK_SYSTEM_MENU", kiv.rendererWindowHandle, pair(position.x + 10, position.y + 20), 0]],
               "the renderer window with its own handle and the point on screen");
// @ts-expect-error: one argument
expect(kiv.showSystemMenu(10), undefined, "showSystemMenu(10)");
// @ts-expect-error: one argument
expect(kiv.enableSystemCommand(kiv.CLOSE), undefined, "enableSystemCommand(CLOSE)");
expectMessages([], "failed checks send nothing");

expect(kiv.enableSystemCommand(kiv.CLOSE, false), true, "enableSystemCommand greys Close");
expect(host.form().greyedCommands, [0xf060], "the host keeps what the page greyed");
kiv.close();
expect(host.form().alive, true, "a greyed Close is refused");
expect(kiv.enableSystemCommand(kiv.CLOSE, true), true, "enableSystemCommand enables Close again");
expectMessages([["renderer", "FM_ENABLE_SYSTEM_COMMAND", 0xf060, 0, 1], ["main", "FM_SYSTEM_COMMAND_FLAG"],
                ["main", "WM_SYSCOMMAND", 0xf060, 0, 0], ["renderer", "FM_ENABLE_SYSTEM_COMMAND", 0xf060, 1, 1]],
               "greying travels to the renderer window");

expect(kiv.deleteSystemCommand(kiv.MAXIMIZE), true, "deleteSystemCommand");
expect(kiv.enableSystemCommand(kiv.MAXIMIZE, false), false, "a removed command cannot be greyed");
expect(kiv.insertSystemCommand(kiv.MAXIMIZE, kiv.CLOSE), true, "insertSystemCommand puts it back");
expect(kiv.enableSystemCommand(kiv.MAXIMIZE, true), true, "and it is there again");
// @ts-expect-error: a string is no command
expect(kiv.deleteSystemCommand("1000"), false, 'deleteSystemCommand("1000")');
// @ts-expect-error: one argument
expect(kiv.insertSystemCommand(1000), false, "insertSystemCommand(1000)");
