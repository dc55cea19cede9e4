// kiv-host: --monitors=1920x1080,1280x1024@1920,0 --system-menu-choice=SC_MAXIMIZE
// Two monitors side by side, the primary with a taskbar, and a user who
// picks Maximize when the system menu opens.
expect(kiv.getWorkspaceRect(), {left: 0, top: 0, right: 1920, bottom: 1040}, "the primary's work area");
kiv.moveTo(2000, 100);
expect(kiv.getWorkspaceRect(), {left: 1920, top: 0, right: 3200, bottom: 1024}, "the second monitor's work area");
expect(kiv.showSystemMenu(10, 10), 0xF030, "the command the user picked (SC_MAXIMIZE)");
host.messages();
expect(kiv.formState, kiv.MAXIMIZED, "the form after the pick");
