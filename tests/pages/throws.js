// A page that throws: kiv-host exits 1 with this file and line on stderr.
console.log("before");
throw new Error("thrown on purpose");
