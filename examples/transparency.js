// Fades the window out and back in, as a page might before it closes.
console.log("before any change the transparency reads", kiv.transparency);
for (const alpha of [255, 192, 128, 64, 128, 255]) {
  kiv.transparency = alpha;
  console.log(`set ${alpha}: reads ${kiv.transparency}`);
}
kiv.transparency = 300; // outside 0..255: ignored
console.log("after setting 300 it still reads", kiv.transparency);
