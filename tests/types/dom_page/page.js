// A page that also runs in a browser: the DOM, console and timers from lib
// "dom", kiv and host from kiv's declarations, without a clash.
const title = typeof document !== "undefined" ? document.title : "kiv-host";
console.warn("page", title, kiv.formState === kiv.NORMAL);
const timer = setTimeout((/** @type {string} */ text) => console.info(text), 10, "later");
clearTimeout(timer);
host.expect(kiv.getSize().width > 0, true, "the form has a width");
