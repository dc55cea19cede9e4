// A page that keeps its window between a smallest and a largest size, then
// asks for sizes on both sides of the limits: the host answers what it reached.
kiv.minWidth = 640;
kiv.minHeight = 480;
kiv.maxWidth = 1000;
kiv.maxHeight = 700;
console.log("limits kept by the host:", {
  minWidth: kiv.minWidth,
  minHeight: kiv.minHeight,
  maxWidth: kiv.maxWidth,
  maxHeight: kiv.maxHeight,
});

/** @type {Array<[number, number]>} */
const requests = [
  [800, 600],
  [320, 200],
  [1600, 1200],
  [900, 300],
];
for (const [width, height] of requests) {
  const reached = kiv.sizeTo(width, height);
  console.log(`sizeTo(${width}, ${height}) reached`, reached, "getSize() reads", kiv.getSize());
}

// A place on screen, exactly, then one kept inside the work area.
console.log("moveTo(-8, -8, false) placed it at", kiv.moveTo(-8, -8, false));
console.log("moveTo(5000, 5000) placed it at", kiv.moveTo(5000, 5000), "in", kiv.getWorkspaceRect());
