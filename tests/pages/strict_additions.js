// Under --strict each property a page adds to kiv is named at the line that
// assigns it, in any of its forms, and not at a line that only compares it.
// @ts-expect-error: no member of kiv
if (kiv.counted == undefined) console.log("not there yet");
// @ts-expect-error: no member of kiv
kiv["quoted"] = 1;
// @ts-expect-error: no member of kiv
kiv.counted += 1;
const key = "computed";
// @ts-expect-error: no member of kiv
kiv[key] = 1;
