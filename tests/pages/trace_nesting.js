// Under --trace: sizing a maximised form restores it while the host answers
// FM_SIZE_TO, so the WM_SIZE that arrives meanwhile is printed under it.
kiv.formState = kiv.MAXIMIZED;
host.messages();
kiv.sizeTo(800, 600);
