// kiv-host: --framed
// A framed form, maximised, has its sizing frame beyond the work area.
kiv.maximize();
const border = kiv.getMaximizedAdjustedBorderWidth();
expect(border > 0, true, "a maximised framed form overhangs its work area");
const position = kiv.getPosition();
expect(position, { x: -border, y: -border }, "by the border width on each side");
