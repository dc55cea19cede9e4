// Assertions for the test pages, loaded before each of them. A failure
// throws, so kiv-host exits 1 and prints the page's file and line.

/** host.expect, which kiv-host offers every page. @param {unknown} actual @param {unknown} expected @param {string} what */
function expect(actual, expected, what) {
  host.expect(actual, expected, what);
}

/** The 32-bit value of a pair as host.messages() shows it (signed). */
function pair(/** @type {number} */ low, /** @type {number} */ high) {
  return ((high & 0xffff) << 16) | (low & 0xffff);
}

/** The messages since the last call, without those named in skip. */
function takeMessages(skip = ["WM_SIZE"]) {
  return host.messages().filter((m) => !skip.includes(m.message));
}

/**
 * Compares the messages since the last call with entries of the form
 * [window, message, wParam?, lParam?, result?]: what an entry leaves out is
 * not compared.
 * @param {ExpectedMessage[]} expected @param {string} what @param {string[]} [skip]
 */
function expectMessages(expected, what, skip) {
  const got = takeMessages(skip).map((m, i) =>
    [m.window, m.message, m.wParam, m.lParam, m.result].slice(0, (expected[i] || []).length || 5));
  expect(got, expected, what);
}
