// setTimeout and clearTimeout: after the page's top level, in order of time,
// those of one time in the order they were set, with their arguments.
/** @type {string[]} */
const order = [];
setTimeout(() => {
  order.push("late");
  host.expect(order, ["top", "early", "zero", "nested", "late"], "the timers' order");
  console.log("timers ran in order");
}, 20);
const cancelled = setTimeout(() => order.push("cancelled"), 1);
setTimeout((/** @type {string} */ what) => {
  order.push(what);
  setTimeout(() => order.push("nested"), 5);
}, 10, "early");
setTimeout(() => order.push("zero"), 10);
clearTimeout(cancelled);
clearTimeout(-1);
order.push("top");
expect(typeof cancelled, "number", "setTimeout's id");
