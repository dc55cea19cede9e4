// "terminate" is answered first, and the form closed from the host's queue.
expect(kiv.terminate(), true, "terminate");
expect(host.form().alive, true, "answered before the close");
expectMessages([["main", "FM_TERMINATE", 0, 0, 1], ["main", "WM_CLOSE", 0, 0]], "terminate, then the close");
expect(host.form().alive, false, "closed");
