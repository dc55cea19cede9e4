// The host's system menu against a page that loops on putting a command back:
// each standard command is in the menu once or not at all.
const SC_MOVE = 0xf010;
/** @param {number} id */
const held = (id) => host.form().systemMenu.filter((each) => each === id).length;
const items = host.form().systemMenu.length;
expect(held(SC_MOVE), 1, "a new form's menu holds Move");

expect(kiv.deleteSystemCommand(kiv.MOVE), true, "deleteSystemCommand(MOVE)");
expect(held(SC_MOVE), 0, "Move is gone");
expect(kiv.insertSystemCommand(kiv.MOVE, 0), true, "insertSystemCommand(MOVE, 0) puts it back");
expect(host.form().systemMenu[0], SC_MOVE, "first");

let inserted = 0;
for (let i = 0; i < 10000; ++i) {
  if (kiv.insertSystemCommand(kiv.MOVE, [0, -1, kiv.CLOSE][i % 3])) ++inserted;
}
expect(inserted, 0, "10,000 more inserts of a command the menu holds insert nothing");
expect([held(SC_MOVE), host.form().systemMenu.length], [1, items], "the menu holds Move once, and no more items");

// Removed and put back again and again: still once.
for (let i = 0; i < 100; ++i) {
  if (!kiv.deleteSystemCommand(kiv.MOVE) || !kiv.insertSystemCommand(kiv.MOVE, kiv.CLOSE)) throw new Error(`round ${i}`);
}
expect([held(SC_MOVE), host.form().systemMenu.length], [1, items], "after 100 removals and inserts");
expect(kiv.insertSystemCommand(kiv.MOVE, 0), false, "and none more");
expectMessages([], "the menu is changed by the library, not by the host");
