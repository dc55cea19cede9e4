// Title-bar, non-border and icon areas; hit-testing by them; transparency;
// the icon; glass.
/** @type {Array<["setAsTitleBarAreas" | "setAsNonBorderAreas" | "setAsSystemMenuIconAreas", string, number, number]>} */
const areas = [
  ["setAsTitleBarAreas", "FM_SET_TITLE_BAR_AREAS", -138, 32],
  ["setAsNonBorderAreas", "FM_SET_NON_BORDER_AREAS", -138, 32],
  ["setAsSystemMenuIconAreas", "FM_SET_SYSTEM_MENU_ICON_AREAS", 32, 32],
];
for (const [member, message, first, second] of areas) {
  expect(kiv[member](first, second), undefined, member);
  expectMessages([["main", message, first, second], ["renderer", message, first, second]],
                 `${member} tells the form, then the renderer window`);
  // @ts-expect-error: one argument
  kiv[member](5);
  expectMessages([], `${member}(5) sends nothing`);
}
expect(host.form().titleBarArea, { width: -138, height: 32 }, "the host keeps the title bar");

// The maximise button: two pairs, (left, top) and (width, height).
expect(kiv.setAsMaximizeButtonAreas(-92 & 0xFFFF, 46 | (32 << 16)), undefined, "setAsMaximizeButtonAreas");
expectMessages([["main", "FM_SET_MAXIMIZE_BUTTON_AREAS", 0xFFA4, 0x20002E],
                ["renderer", "FM_SET_MAXIMIZE_BUTTON_AREAS", 0xFFA4, 0x20002E]],
               "setAsMaximizeButtonAreas tells the form, then the renderer window");
expect(host.form().maximizeButtonArea, { left: -92, top: 0, width: 46, height: 32 },
       "the host keeps the button where the page put it");

/** @type {Array<[number, number, string]>} */
const hits = [
  [12, 12, "HTSYSMENU"],
  [400, 16, "HTCAPTION"],
  [300, 2, "HTCAPTION"],
  [780, 16, "HTCLIENT"],
  [780, 2, "HTTOP"],
  [2, 300, "HTLEFT"],
  [798, 598, "HTBOTTOMRIGHT"],
  [300, 300, "HTCLIENT"],
];
for (const [x, y, answer] of hits) expect(host.hitTest(x, y), answer, `hit test at (${x}, ${y})`);
expectMessages(hits.map(() => ["main", "WM_NCHITTEST"]), "hit tests reach the form");

expect(kiv.transparency, undefined, "no transparency before it is set");
/** @type {Array<[unknown, number | undefined]>} */
const alphas = [[255, 255], [256, 255], [-1, 255], ["128", 128], [127.9, 127], [null, 0], ["abc", 0], [200, 200]];
for (const [value, reads] of alphas) {
  kiv.transparency = /** @type {number} */ (value);
  expect(kiv.transparency, reads, `transparency after ${JSON.stringify(value)}`);
}
const transparencyMessages = takeMessages().map((m) => [m.message, m.wParam, m.result]);
expect(transparencyMessages.filter((m) => m[0] === "FM_SET_TRANSPARENCY"),
       [["FM_SET_TRANSPARENCY", 255, 1], ["FM_SET_TRANSPARENCY", 128, 1], ["FM_SET_TRANSPARENCY", 127, 1],
        ["FM_SET_TRANSPARENCY", 0, 1], ["FM_SET_TRANSPARENCY", 0, 1], ["FM_SET_TRANSPARENCY", 200, 1]],
       "only values in 0..255 reach the host");
expect(transparencyMessages[0], ["FM_GET_TRANSPARENCY", 0, -1], "the host reads -1 until set");

expect(kiv.setFormIcon(""), false, 'setFormIcon("")');
// @ts-expect-error: not a string
expect(kiv.setFormIcon(42), false, "setFormIcon(42)");
expect(kiv.setFormIcon("no-such-icon.ico"), false, "an icon file that is not there");
expectMessages([], "no icon, no WM_SETICON");
expect(typeof kiv.aeroGlassEnabled, "boolean", "aeroGlassEnabled");
