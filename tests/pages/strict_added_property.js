// Under --strict: a misspelt member is reported with its line, a real one is
// not, and kiv-host exits 1 after the page ran to its end.
kiv.minWidth = 300;
// @ts-expect-error: the misspelling is the point
kiv.minWidht = 480;
console.warn("ran to the end");
