// Sizing, moving, limits, popups and the work area, from the page to the host
// and back.
expect(kiv.sizeTo(640, 480), { width: 640, height: 480 }, "sizeTo answers the size reached");
expectMessages([["main", "FM_SIZE_TO", 1, pair(640, 480), pair(640, 480)]], "sizeTo sends the flag true by default");
expect(kiv.sizeTo(700, 500, false), { width: 700, height: 500 }, "sizeTo with false");
expectMessages([["main", "FM_SIZE_TO", 0, pair(700, 500)]], "the flag false");
// @ts-expect-error: 0 is no boolean, so the default true is sent
kiv.sizeTo(700, 500, 0);
expectMessages([["main", "FM_SIZE_TO", 1]], "a flag that is no boolean");

// @ts-expect-error: too few arguments
expect(kiv.sizeTo(800), undefined, "sizeTo(800)");
// @ts-expect-error: a string is no integer
expect(kiv.sizeTo("800", 600), undefined, 'sizeTo("800", 600)');
expect(kiv.moveTo(10.5, 20), undefined, "moveTo(10.5, 20)");
expectMessages([], "failed argument checks send nothing");

// The four limits: kept by the browser window, applied to the form.
/** @type {Array<["minWidth" | "minHeight" | "maxWidth" | "maxHeight", string, number]>} */
const limits = [
  ["minWidth", "MIN_WIDTH", 500],
  ["minHeight", "MIN_HEIGHT", 400],
  ["maxWidth", "MAX_WIDTH", 900],
  ["maxHeight", "MAX_HEIGHT", 650],
];
for (const [name, message, value] of limits) {
  expect(kiv[name], 0, `${name} before it is set`);
  kiv[name] = value;
  expect(kiv[name], value, `${name} reads back`);
  // @ts-expect-error: not a number
  kiv[name] = "300";
  expect(kiv[name], value, `${name} ignores a string`);
  expectMessages(
    [["browser", `FM_GET_${message}`, 0, 0, 0], ["browser", `FM_SET_${message}`, 0, value],
     ["browser", `FM_GET_${message}`, 0, 0, value], ["browser", `FM_GET_${message}`, 0, 0, value]],
    `${name} travels to the browser window`);
}
expect(kiv.sizeTo(100, 100), { width: 500, height: 400 }, "sizeTo below the minimum");
expect(kiv.sizeTo(2000, 2000, false), { width: 900, height: 650 }, "sizeTo above the maximum");
expect(kiv.getSize(), { width: 900, height: 650 }, "getSize");
expect(kiv.getSize() === kiv.getSize(), false, "getSize makes a fresh object every time");
takeMessages();

expect(kiv.moveTo(-8, -8, false), { x: -8, y: -8 }, "moveTo exactly");
expectMessages([["main", "FM_MOVE_TO", 0, pair(-8, -8), pair(-8, -8)]], "moveTo's pair is signed");
const work = kiv.getWorkspaceRect();
expect(work, { left: 0, top: 0, right: 1024, bottom: 728 }, "kiv-host's one monitor, 1024x768 above a 40-pixel taskbar");
expect(kiv.moveTo(5000, 5000), { x: work.right - 900, y: work.bottom - 650 }, "moveTo kept in the work area");
expect(kiv.getPosition(), { x: work.right - 900, y: work.bottom - 650 }, "getPosition");
expectMessages([["main", "FM_MOVE_TO", 1], ["main", "FM_GET_POSITION", 0, 0, pair(124, 78)]],
               "moveTo and getPosition go to the form; the work area is Win32's");

expect(kiv.setPopupFormSize(300, -2), undefined, "setPopupFormSize");
expect(kiv.setPopupFormPosition(-10, 20), undefined, "setPopupFormPosition");
// @ts-expect-error: one argument
kiv.setPopupFormSize(1);
expectMessages([["browser", "FM_SET_POPUP_SIZE", 0, pair(300, -2)], ["browser", "FM_SET_POPUP_POSITION", 0, pair(-10, 20)]],
               "popup settings go to the browser window");
expect(host.form().popupSize, { width: 300, height: -2 }, "the host keeps the popup size");
expect(host.form().popupPosition, { x: -10, y: 20 }, "the host keeps the popup position");

expect(kiv.getMaximizedAdjustedBorderWidth(), 0, "a normal form overhangs nothing");
takeMessages();
kiv.maximize();
expect(kiv.getMaximizedAdjustedBorderWidth(), 0, "a frameless maximised form overhangs nothing");
expectMessages([["main", "FM_SYSTEM_COMMAND_FLAG"], ["main", "WM_SYSCOMMAND"],
                ["renderer", "FM_GET_MAXIMIZED_ADJUSTED_BORDER_WIDTH", 0, 0, 0]], "the border width is the renderer's");
