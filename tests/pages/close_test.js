// "close" ends the form through the host's WM_SYSCOMMAND.
expect(kiv.close(), undefined, "close");
expectMessages([["main", "FM_SYSTEM_COMMAND_FLAG", 0, 0], ["main", "WM_SYSCOMMAND", 0xf060, 0], ["main", "WM_CLOSE"]],
               "close", []);
expect(host.form().alive, false, "the form is gone");
expect(kiv.getSize(), { width: 0, height: 0 }, "a form that is gone answers nothing");
