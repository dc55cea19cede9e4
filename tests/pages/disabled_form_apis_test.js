// kiv-host: --disable-form-apis
// The switch reaches its setter: the object has no form members.
expect(Object.keys(kiv), ["ppid", "mainWindowHandle", "browserWindowHandle", "topWindowHandle", "widgetWindowHandle",
                          "rendererWindowHandle", "aeroGlassEnabled", "singleProcess"],
       "only the values and handles");
expect("sizeTo" in kiv, false, "no sizeTo");
