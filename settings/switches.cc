// Command-line switch names shared by the host and its modules.
#include "include/kiv.h"

namespace switches {

const char kKivModule[] = "kiv-module";
const char kDisableIMEComposition[] = "disable-ime-composition";
const char kDisableFormApis[] = "disable-form-apis";
const char kNodeArgs[] = "node-args";
const char kDisableAsyncNodeApis[] = "disable-async-node-apis";
const char kDisabledNodeModules[] = "disabled-node-modules";
const char kEnabledNodeModules[] = "enabled-node-modules";
const char kLockedPath[] = "locked-path";
const char kDisableNodeThirdPartyNativeModules[] = "disable-node-third-party-native-modules";
const char kUseNodeTypedArrays[] = "use-node-typed-arrays";
const char kLaunchNodeInAllPages[] = "launch-node-in-all-pages";
const char kLoadNodeManually[] = "load-node-manually";
const char kQuitAfterMainWindowClosed[] = "quit-after-main-window-closed";

}  // namespace switches
