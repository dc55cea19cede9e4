/// <reference lib="dom" />
// Reacting to a change of the window. kiv has no events of its own: the
// browser's are the page's signal. resize comes with a new size (sizing,
// maximising, restoring, full screen), focus and blur with activation, and
// visibilitychange with minimising and restoring; the page then reads what
// it needs from kiv.
const stateNames = ["normal", "minimised", "maximised", "hidden", "full screen"];

function showState() {
  const size = kiv.getSize();
  console.log(`${stateNames[kiv.formState]}, ${size.width}x${size.height}`);
}

if (typeof window !== "undefined") {
  window.addEventListener("resize", showState);
  window.addEventListener("focus", showState);
  window.addEventListener("blur", showState);
  document.addEventListener("visibilitychange", showState);
  showState();
} else {
  // kiv-host has no DOM: make the changes a user would, and show the state
  // after each as the handlers above would.
  showState();
  kiv.maximize();
  showState();
  kiv.restore();
  kiv.sizeTo(640, 480);
  showState();
}
