// host.expect's failure names this file and line.
kiv.sizeTo(800, 600);
host.expect(kiv.getSize(), {width: 1, height: 1}, "the size");
