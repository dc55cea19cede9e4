// console.log's forms, matched by the test that runs this page.
console.log("text", 1, { a: [1, "b"] }, undefined, null, true, [2, 3]);
const cycle = /** @type {{ self?: unknown }} */ ({});
cycle.self = cycle;
console.log(cycle, () => 0);
