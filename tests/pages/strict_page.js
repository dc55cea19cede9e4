// Under --strict: a misspelt member and every call or assignment kiv refuses
// are reported with their lines, what kiv takes is not, and kiv-host exits 1
// after the page ran to its end; so is a property added by defineProperty.
kiv.minWidth = 300;
// @ts-expect-error: the misspelling is the point
kiv.minWidht = 480;
// @ts-expect-error: a string where kiv takes an integer
kiv.sizeTo("800", 600);
kiv.formState = 7;
kiv.transparency = 300;
// @ts-expect-error: formActivation is read-only
kiv.formActivation = true;
kiv.sizeTo(800, 600);
console.warn("ran to the end");
Object.defineProperty(kiv, "extra", {value: 1});
