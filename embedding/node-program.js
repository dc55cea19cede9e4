// Runs a program built as a Node.js addon (embedding/node_launcher.cc):
//
//   node node-program.js ADDON EXECUTABLE PROGRAM [ARGUMENTS...]
//
// EXECUTABLE is the launcher's absolute path, PROGRAM the path it was started
// as (the program's argv[0]).
'use strict';
const [addon, executable, ...commandLine] = process.argv.slice(2);
process.exitCode = require(addon).main(executable, commandLine);
